"""What a sweep file should put on each chart page, worked out independently of the viewer."""

# Page order, tab caption, position of the page's number on a line, series colour.
PAGES = (
    ("КСВ", 5, (255, 0, 0)),
    ("R", 3, (255, 0, 0)),
    ("jX", 4, (0, 128, 255)),
    ("Усиление Ga", 6, (0, 128, 64)),
    ("F/B", 7, (0, 0, 255)),
    ("Зенитный угол", 8, (255, 0, 128)),
)
HEIGHT = 2


def read_rows(path, count=None):
    """The numbers of each line, up to count lines (all when None)."""
    with open(path, encoding="ascii") as file:
        lines = file.read().splitlines()
    if count is not None:
        lines = lines[:count]
    return [[float(text) for text in line.split()] for line in lines]


def series_points(rows, position):
    """(x, y) per row; y is None where the line has no number at that position."""
    return [(row[HEIGHT] if len(row) > HEIGHT else 0.0, row[position] if len(row) > position else None)
            for row in rows]


def axis_ranges(points):
    """The automatic ranges: every point counts, a missing value as 0."""
    xs = [x for x, _ in points]
    ys = [0.0 if y is None else y for _, y in points]
    return (min(xs), max(xs)), (min(ys), max(ys))
