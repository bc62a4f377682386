; Hatch patterns of the drawing editor (AutoCAD pattern syntax).
; angle, x-origin, y-origin, delta-x, delta-y [, dash, gap ...]
*HEXAGON, Hexagons of side 1
0, 0,0, 1.5,0.8660254, 1,-2
120, 0,0, 1.5,0.8660254, 1,-2
60, 1,0, 1.5,0.8660254, 1,-2
