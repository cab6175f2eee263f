"""Reads a chart page from a screenshot of the viewer's client area.

The plotting area is found from its black outline (a thin line at the top and
right, the 2-pixel axes at the bottom and left): those are the only rows and
columns of the picture that are mostly black. Values map linearly onto it.
"""

from xsession import StepFailure

BLACK_LEVEL = 64
COLOUR_TOLERANCE = 24


def _clusters(indices):
    """Groups sorted indices into runs of neighbours."""
    groups = []
    for index in indices:
        if groups and index - groups[-1][-1] <= 1:
            groups[-1].append(index)
        else:
            groups.append([index])
    return groups


class ChartView:
    """One chart as it shows in a picture of the window's client area."""

    def __init__(self, picture):
        self.picture = picture
        self._masks = {}
        dark = [[max(row[i:i + 3]) < BLACK_LEVEL for i in range(0, len(row), 3)]
                for row in (picture.row(y) for y in range(picture.height))]
        # Markers and the curve may cover parts of the frame, so count its pixels rather than demand a run.
        rows = [y for y in range(picture.height) if sum(dark[y]) >= picture.width * 2 // 5]
        columns = [x for x in range(picture.width)
                   if sum(dark[y][x] for y in range(picture.height)) >= picture.height * 2 // 5]
        row_groups, column_groups = _clusters(rows), _clusters(columns)
        if len(row_groups) < 2 or len(column_groups) < 2:
            raise StepFailure("no plotting area (black frame of the axes) found on the chart")
        self.top, self.bottom = row_groups[0][-1], row_groups[-1][0]
        self.left, self.right = column_groups[0][-1], column_groups[-1][0]
        # The frame lines themselves, where the halves of markers at the edges still show.
        self.outline = (column_groups[0][0], row_groups[0][0], column_groups[-1][-1], row_groups[-1][-1])
        # Where the value ends of the axes lie: the middle of each frame line.
        self.edge_left = sum(column_groups[0]) / len(column_groups[0])
        self.edge_right = sum(column_groups[-1]) / len(column_groups[-1])
        self.edge_top = sum(row_groups[0]) / len(row_groups[0])
        self.edge_bottom = sum(row_groups[-1]) / len(row_groups[-1])

    # --- geometry -----------------------------------------------------------------------------------------

    def interior(self):
        """(left, top, right, bottom) of the inside of the plotting area, frame lines excluded."""
        return self.left + 1, self.top + 1, self.right - 1, self.bottom - 1

    def centre(self):
        left, top, right, bottom = self.interior()
        return (left + right) // 2, (top + bottom) // 2

    def to_pixel(self, x, y, ranges):
        (x_low, x_high), (y_low, y_high) = ranges
        span_x = self.edge_right - self.edge_left
        span_y = self.edge_bottom - self.edge_top
        px = self.edge_left + span_x / 2 if x_high == x_low else \
            self.edge_left + (x - x_low) / (x_high - x_low) * span_x
        py = self.edge_top + span_y / 2 if y_high == y_low else \
            self.edge_bottom - (y - y_low) / (y_high - y_low) * span_y
        return round(px), round(py)

    # --- colour -------------------------------------------------------------------------------------------

    def colour_mask(self, colour):
        """Series-coloured pixels on the plotting area and its frame, as rows of booleans over the picture."""
        if colour not in self._masks:
            mask = self.picture.mask(colour, COLOUR_TOLERANCE)
            left, top, right, bottom = self.outline
            self._masks[colour] = [[mask[y][x] and left <= x <= right and top <= y <= bottom
                                    for x in range(self.picture.width)] for y in range(self.picture.height)]
        return self._masks[colour]

    def coloured_pixel_count(self, colour):
        return sum(sum(row) for row in self.colour_mask(colour))

    def coloured_columns(self, colour):
        """For each x of the picture, whether any pixel of the column inside the plotting area has colour."""
        mask = self.colour_mask(colour)
        return [any(mask[y][x] for y in range(self.picture.height)) for x in range(self.picture.width)]

    def has_colour_near(self, colour, point, reach):
        mask = self.colour_mask(colour)
        x, y = point
        return any(mask[j][i]
                   for j in range(max(0, y - reach), min(self.picture.height, y + reach + 1))
                   for i in range(max(0, x - reach), min(self.picture.width, x + reach + 1)))

    def marker_fills(self, colour):
        """Number of separate 3 x 3 blocks of solid colour: the insides of square markers.

        A 1-pixel line never forms such a block, so this counts markers and not the curve.
        """
        mask = self.colour_mask(colour)
        centres = [(x, y) for y in range(1, self.picture.height - 1) for x in range(1, self.picture.width - 1)
                   if all(mask[y + dy][x + dx] for dy in (-1, 0, 1) for dx in (-1, 0, 1))]
        groups = []
        for x, y in centres:
            for group in groups:
                if any(abs(x - gx) <= 2 and abs(y - gy) <= 2 for gx, gy in group):
                    group.append((x, y))
                    break
            else:
                groups.append([(x, y)])
        return len(groups)
