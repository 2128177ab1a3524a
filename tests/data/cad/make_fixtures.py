#!/usr/bin/python3
"""Writes the CAD drawings the converter tests read.

The DXF files come from a third-party writer (Debian's python3-ezdxf) so that
the tests read drawings as other CAD programs write them, not as our own code
would. Run it from anywhere; it writes beside itself. Only needed when the
fixtures change: the generated files are committed.
"""
import os

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))


def floor_plan():
    """A 10 m x 6 m floor plan in millimetres: walls, a partition, a door, text, desks."""
    doc = ezdxf.new("R2010")
    doc.header["$INSUNITS"] = 4  # millimetres
    doc.header["$MEASUREMENT"] = 1
    doc.layers.add("WALLS", color=7)
    doc.layers.add("PARTITIONS", color=1)
    doc.layers.add("DOORS", color=3)
    doc.layers.add("TEXT", color=5)
    doc.layers.add("FURNITURE", color=30)
    # A layer the file keeps switched off: the converter shows every layer.
    doc.layers.add("HIDDEN_NOTES", color=6).off()

    desk = doc.blocks.new(name="DESK", base_point=(0, 0))
    desk.add_lwpolyline([(0, 0), (1200, 0), (1200, 600), (0, 600)], close=True)
    desk.add_circle((600, 900), 250)  # the chair

    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (10000, 0), (10000, 6000), (0, 6000)], close=True,
                       dxfattribs={"layer": "WALLS"})
    # Inner wall with a door opening between y = 2000 and y = 3000.
    msp.add_line((6000, 0), (6000, 2000), dxfattribs={"layer": "WALLS"})
    msp.add_line((6000, 3000), (6000, 6000), dxfattribs={"layer": "WALLS"})
    msp.add_circle((3000, 5000), 200, dxfattribs={"layer": "WALLS"})  # a column
    msp.add_line((6000, 4000), (10000, 4000), dxfattribs={"layer": "PARTITIONS"})
    # The door: leaf and swing.
    msp.add_line((6000, 2000), (7000, 2000), dxfattribs={"layer": "DOORS"})
    msp.add_arc((6000, 2000), 1000, 0, 90, dxfattribs={"layer": "DOORS"})
    msp.add_text("OFFICE", dxfattribs={"layer": "TEXT", "height": 300, "insert": (2000, 3000)})
    msp.add_text("STORE", dxfattribs={"layer": "TEXT", "height": 300, "insert": (7500, 1200)})
    msp.add_blockref("DESK", (1000, 1000), dxfattribs={"layer": "FURNITURE"})
    msp.add_blockref("DESK", (3500, 1000), dxfattribs={"layer": "FURNITURE", "rotation": 90})
    msp.add_text("not for the plan", dxfattribs={"layer": "HIDDEN_NOTES", "height": 200,
                                                 "insert": (500, 5300)})
    # A title on the paper-space layout, so the drawing has a second layout.
    psp = doc.layouts.get("Layout1")
    psp.add_lwpolyline([(0, 0), (420, 0), (420, 297), (0, 297)], close=True)
    psp.add_text("TITLE", dxfattribs={"height": 10, "insert": (20, 20)})
    doc.saveas(os.path.join(HERE, "floorplan.dxf"))


def old_polylines_r12():
    """An old-format (R12) drawing: POLYLINE entities, one with a bulge (a half circle).

    R12 has no unit variables, so the drawing counts in millimetres."""
    doc = ezdxf.new("R12")
    doc.layers.add("OUTLINE", color=4)
    msp = doc.modelspace()
    msp.add_polyline2d([(0, 0), (40, 0), (40, 20), (0, 20)], close=True,
                       dxfattribs={"layer": "OUTLINE"})
    pl = msp.add_polyline2d([(10, 5), (20, 5)], dxfattribs={"layer": "0"})
    pl.vertices[0].dxf.bulge = 1.0  # a half circle from (10, 5) to (20, 5)
    doc.saveas(os.path.join(HERE, "polylines_r12.dxf"))


def imperial():
    """A drawing in inches: a 40 x 20 inch frame."""
    doc = ezdxf.new("R2000")
    doc.header["$INSUNITS"] = 1  # inches
    doc.header["$MEASUREMENT"] = 0
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (40, 0), (40, 20), (0, 20)], close=True)
    doc.saveas(os.path.join(HERE, "imperial.dxf"))

def curves():
    """Splines, solid hatches (edge and polyline boundaries), an ellipse, a
    multi-line text and a dimension, in millimetres, inside a 1000 x 500 frame."""
    doc = ezdxf.new("R2010")
    doc.header["$INSUNITS"] = 4
    doc.layers.add("CURVES", color=1)
    doc.layers.add("FILLS", color=5)
    doc.layers.add("DIMS", color=6)
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (1000, 0), (1000, 500), (0, 500)], close=True)
    # A spline through the frame's lower half: clamped, cubic, five control points.
    msp.add_open_spline([(50, 50), (150, 250), (250, 50), (350, 250), (450, 50)],
                        degree=3, dxfattribs={"layer": "CURVES"})
    msp.add_ellipse((750, 125), major_axis=(150, 0), ratio=0.5, dxfattribs={"layer": "CURVES"})
    # A solid square (polyline boundary) and a solid half disc (line and arc edges).
    square = msp.add_hatch(color=256, dxfattribs={"layer": "FILLS"})
    square.paths.add_polyline_path([(100, 300), (200, 300), (200, 400), (100, 400)], is_closed=True)
    disc = msp.add_hatch(color=256, dxfattribs={"layer": "FILLS"})
    edges = disc.paths.add_edge_path()
    edges.add_line((300, 350), (500, 350))
    edges.add_arc((400, 350), radius=100, start_angle=0, end_angle=180)
    msp.add_mtext("Plant\\Proom", dxfattribs={"layer": "0", "char_height": 40,
                                              "insert": (600, 450), "rotation": 0,
                                              "attachment_point": 1})
    # A dimension: its lines, arrows and text live in a block of their own.
    dim = msp.add_linear_dim(base=(750, 330), p1=(600, 280), p2=(900, 280),
                             dxfattribs={"layer": "DIMS"})
    dim.render()
    doc.saveas(os.path.join(HERE, "curves.dxf"))


def layouts():
    """Model space and two named paper layouts, each with entities of its own.

    "Ground floor" is the active layout (its entities stand among the file's
    entities), "First floor" keeps its entities in a block of its own and
    shows the model through two viewports."""
    doc = ezdxf.new("R2010")
    doc.header["$INSUNITS"] = 4
    msp = doc.modelspace()
    msp.add_lwpolyline([(0, 0), (5000, 0), (5000, 3000), (0, 3000)], close=True)
    doc.layouts.rename("Layout1", "Ground floor")
    ground = doc.layouts.get("Ground floor")
    ground.add_lwpolyline([(0, 0), (420, 0), (420, 297), (0, 297)], close=True)
    ground.add_circle((100, 150), 50)
    first = doc.layouts.new("First floor")
    first.add_lwpolyline([(0, 0), (297, 0), (297, 210), (0, 210)], close=True)
    first.add_line((0, 0), (297, 210))
    # A window onto the whole model (5000 x 3000 at 1:66.7 is 75 x 45), and a
    # small one whose view of the model's frame lies outside it: it cuts it away.
    first.add_viewport(center=(150, 105), size=(100, 60), view_center_point=(2500, 1500), view_height=4000)
    first.add_viewport(center=(60, 50), size=(40, 30), view_center_point=(2500, 1500), view_height=1000)
    doc.saveas(os.path.join(HERE, "layouts.dxf"))


def binary_metafile():
    """plan_binary.cgm: a small binary CGM (integer VDC, 10 mm per unit)."""
    import struct
    out = bytearray()

    def element(cls, ident, params=b""):
        if len(params) < 31:
            out.extend(struct.pack(">H", (cls << 12) | (ident << 5) | len(params)))
        else:
            out.extend(struct.pack(">HH", (cls << 12) | (ident << 5) | 31, len(params)))
        out.extend(params)
        if len(params) & 1:
            out.append(0)

    def text(t):
        return bytes([len(t)]) + t

    def i16(*values):
        return b"".join(struct.pack(">h", v) for v in values)

    element(0, 1, text(b"office floor"))
    element(1, 1, i16(1))
    element(0, 3, text(b"ground floor"))
    element(2, 1, i16(1) + struct.pack(">f", 10.0))
    element(2, 6, i16(0, 0, 2000, 1500))
    element(0, 4)
    element(5, 4, bytes([1]))
    element(4, 1, i16(0, 0, 2000, 0, 2000, 1500, 0, 1500, 0, 0))
    element(4, 1, i16(1000, 0, 1000, 600))
    element(5, 22, i16(1))
    element(5, 23, bytes([2]))
    element(4, 11, i16(1400, 200, 1800, 500))
    element(4, 12, i16(500, 1100, 80))
    element(5, 15, i16(40))
    element(4, 4, i16(500, 300, 1) + text(b"OFFICE 1"))
    element(0, 5)
    element(0, 2)
    with open(os.path.join(HERE, "plan_binary.cgm"), "wb") as f:
        f.write(out)


if __name__ == "__main__":
    floor_plan()
    old_polylines_r12()
    imperial()
    curves()
    layouts()
    binary_metafile()
