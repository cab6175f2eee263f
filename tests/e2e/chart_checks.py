"""Checks on pictures of a chart page against what a sweep file should put there."""

from chart_reading import ChartView
from sweep_data import PAGES, axis_ranges, series_points
from xsession import StepFailure

# How far (pixels) a drawn point may lie from where the axis ranges put it: rounding, the width
# of the axis lines and the ends of the ranges leave a few pixels of play.
POINT_REACH = 4
# A segment that runs along the frame of the plotting area may lose a few columns under it;
# a missing value takes away far more (two point spacings).
SEGMENT_HOLE = 5


def check_points_drawn(picture, rows, page):
    """Every point with a value shows the page's series colour at its place; returns the chart."""
    caption, position, colour = PAGES[page]
    view = ChartView(picture)
    points = series_points(rows, position)
    ranges = axis_ranges(points)
    missing = [(x, y) for x, y in points
               if y is not None and not view.has_colour_near(colour, view.to_pixel(x, y, ranges), POINT_REACH)]
    if missing:
        raise StepFailure(f"page {page} \"{caption}\": no colour {colour} at {len(missing)} of the points,"
                          f" first (height, value) {missing[:3]}")
    return view


def check_gaps(view, rows, page):
    """No colour between the neighbours of a point without value; an unbroken line between other neighbours."""
    caption, position, colour = PAGES[page]
    points = series_points(rows, position)
    ranges = axis_ranges(points)
    columns = view.coloured_columns(colour)
    pixels = [view.to_pixel(x, 0.0 if y is None else y, ranges)[0] for x, y in points]
    gaps = 0
    for index in range(1, len(points) - 1):
        if points[index][1] is None:
            gaps += 1
            between = range(pixels[index - 1] + 2 + POINT_REACH, pixels[index + 1] - 1 - POINT_REACH)
            drawn = [x for x in between if columns[x]]
            if drawn:
                raise StepFailure(f"page {page} \"{caption}\": the line is not broken at height"
                                  f" {points[index][0]:g}: colour in columns {drawn[:5]}...")
    for index in range(len(points) - 1):
        if points[index][1] is not None and points[index + 1][1] is not None:
            blank = [x for x in range(pixels[index] + 2 + POINT_REACH, pixels[index + 1] - 1 - POINT_REACH)
                     if not columns[x]]
            if _longest_run(blank) > SEGMENT_HOLE:
                raise StepFailure(f"page {page} \"{caption}\": the line between heights {points[index][0]:g}"
                                  f" and {points[index + 1][0]:g} is broken at columns {blank[:8]}")
    if gaps == 0:
        raise StepFailure("the fixture has no line with a missing value")


def _longest_run(numbers):
    """Length of the longest run of consecutive integers in a sorted list."""
    longest = current = 0
    for index, number in enumerate(numbers):
        current = current + 1 if index and number == numbers[index - 1] + 1 else 1
        longest = max(longest, current)
    return longest


def tab_strip(picture, view):
    """The rows above the chart's plotting area: the menu bar and the tab row."""
    return picture.crop(0, 0, picture.width, max(1, view.top - 2))


def zoom_target(view, rows, page, drag):
    """The pixel of a point well inside the plotting area, as near its middle as possible."""
    _, position, _ = PAGES[page]
    points = series_points(rows, position)
    ranges = axis_ranges(points)
    left, top, right, bottom = view.interior()
    margin = drag // 2 + 5
    candidates = [view.to_pixel(x, y, ranges) for x, y in points if y is not None]
    inside = [(px, py) for px, py in candidates
              if left + margin < px < right - margin and top + margin < py < bottom - margin]
    if not inside:
        raise StepFailure("no point lies far enough inside the plotting area to zoom around it")
    centre_x, centre_y = view.centre()
    return min(inside, key=lambda p: (p[0] - centre_x) ** 2 + (p[1] - centre_y) ** 2)
