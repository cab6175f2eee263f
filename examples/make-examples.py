#!/usr/bin/env python3
"""Writes the example sweep files: antennas over real ground swept in height.

Each line is one sweep step: Id Val height R jX SWR Ga FB Elevation, with the
feed-point impedance from the mutual impedance between the antenna and its
ground image, the SWR against 50 ohm, and gain and take-off angle from the
two-ray (direct plus ground-reflected) pattern. Run it from anywhere; it
writes the files next to itself.
"""
import math
import pathlib

C = 299.792458  # speed of light, m/us: wavelength in m = C / MHz
EULER = 0.5772156649015329


def integral(f, x, steps=4000):
    """Simpson's rule from 0 to x."""
    h = x / steps
    total = f(0.0) + f(x)
    for i in range(1, steps):
        total += (4 if i % 2 else 2) * f(i * h)
    return total * h / 3


def si(x):
    return integral(lambda t: 1.0 if t == 0 else math.sin(t) / t, x)


def ci(x):
    return EULER + math.log(x) + integral(lambda t: 0.0 if t == 0 else (math.cos(t) - 1) / t, x)


def mutual_impedance(spacing, wavelength):
    """Two parallel side-by-side half-wave dipoles."""
    k = 2 * math.pi / wavelength
    length = wavelength / 2
    diagonal = math.hypot(spacing, length)
    u0, u1, u2 = k * spacing, k * (diagonal + length), k * (diagonal - length)
    r = 30 * (2 * ci(u0) - ci(u1) - ci(u2))
    x = -30 * (2 * si(u0) - si(u1) - si(u2))
    return complex(r, x)


def swr(z, reference=50.0):
    gamma = abs((z - reference) / (z + reference))
    return (1 + gamma) / (1 - gamma)


def ground_reflection(angle, wavelength):
    """Fresnel coefficient for horizontal polarisation over average ground."""
    permittivity = complex(13, -60 * 0.005 * wavelength)
    root = (permittivity - math.cos(angle) ** 2) ** 0.5
    return (math.sin(angle) - root) / (math.sin(angle) + root)


def ground_gain_db(height, wavelength):
    """Best gain of the direct plus the reflected ray over the direct ray
    alone, and its elevation in degrees."""
    k = 2 * math.pi / wavelength
    best, best_angle = 0.0, 90.0
    for tenth in range(1, 901):
        angle = math.radians(tenth / 10)
        delay = 2 * k * height * math.sin(angle)
        factor = abs(1 + ground_reflection(angle, wavelength) * complex(math.cos(delay), -math.sin(delay)))
        if factor > best:
            best, best_angle = factor, tenth / 10
    return 20 * math.log10(best), best_angle


def sweep(heights, mhz, free_space_z, coupling, free_space_gain, fb_of):
    """`coupling` is the share of the ground image's mutual impedance that
    reaches the feed point: 1 over perfect ground, less over lossy ground and
    for a beam that looks away from its image."""
    wavelength = C / mhz
    for step, height in enumerate(heights, start=1):
        z = free_space_z - coupling * mutual_impedance(2 * height, wavelength)
        ground_db, elevation = ground_gain_db(height, wavelength)
        gain = free_space_gain + ground_db + 10 * math.log10(free_space_z.real / z.real)
        yield (step, height, height, z.real, z.imag, swr(z), gain, fb_of(height, wavelength), elevation)


def format_row(row):
    return "%d %.3f %.3f %.3f %.3f %.4f %.3f %.3f %.2f" % row


def write(name, lines):
    with open(pathlib.Path(__file__).with_name(name), "w", newline="\n") as out:
        out.writelines(line + "\n" for line in lines)


def dipole_rows():
    heights = [2 + 0.25 * i for i in range(73)]
    return list(sweep(heights, 14.15, complex(73.1, 42.5), 0.7, 2.15, lambda h, wl: 0.0))


def yagi_fb(height, wavelength):
    # Ground reflections fill the back lobe more at some heights than at others.
    return 19 + 4 * math.cos(4 * math.pi * height / wavelength) + 0.05 * height


def yagi_rows():
    heights = [4 + 0.5 * i for i in range(41)]
    return list(sweep(heights, 14.15, complex(26.4, -4.8), 0.3, 7.9, yagi_fb))


def main():
    dipole = [format_row(row) for row in dipole_rows()]
    write("dipole-height.txt", dipole)
    write("yagi-height.txt", [format_row(row) for row in yagi_rows()])
    # A sweep step whose calculation failed leaves words in place of numbers.
    step, value, height = dipole[-5].split()[:3]
    write("dipole-bad-line.txt", dipole[:-5] + [f"{step} {value} {height} nan nan nan nan nan nan"] + dipole[-4:])


if __name__ == "__main__":
    main()
