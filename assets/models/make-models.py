#!/usr/bin/env python3
"""Builds the 3D models of the program folder's data folder: the two body
models, the marker, the equipment, hats and uniform parts, the pit
instruments, their animations, materials and textures, and the equipment
pictures. Usage: make-models.py <program folder>"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from modelgen import bodymodels, equipment, pictures, pit  # noqa: E402
from modelgen.skeleton import FEMALE, MALE  # noqa: E402


def main(out):
    started = time.monotonic()
    counts = []
    male_s = None
    for name, folder, dims, female in (("Male", bodymodels.MALE_FOLDER, MALE, False),
                                       ("Female", bodymodels.FEMALE_FOLDER, FEMALE, True)):
        s = bodymodels.build(dims)
        extra, acc_counts = equipment.accessories(out, folder, s, dims, female)
        if female:
            gear, gear_counts = equipment.guard_set(out, folder, s)
        else:
            gear, gear_counts, wind_pictures = equipment.instrument_set(out, folder, s)
        s, top_s, top, bottom, far_top, far_bottom = bodymodels.build_body(out, name, folder, dims, female, gear + extra, [],
                                                      [m[0] and "lower%s.xaf" % m[0] for m in
                                                       bodymodels.anim.MOTIONS])
        counts.append(("%s body" % name, top.triangles() + bottom.triangles()))
        counts.append(("%s far body" % name, far_top.triangles() + far_bottom.triangles()))
        counts += gear_counts + (acc_counts if not female else [])
        if not female:
            male_s = s
    bodymodels.write_lower(out, male_s, MALE)
    counts.append(("LowPolyMarker", bodymodels.marker(out).triangles()))
    counts += pit.write_all(out)
    pictures.write_pictures(out, [p for p in wind_pictures if p[1] >= 1900])
    if os.environ.get("CDZ_MODEL_REPORT"):
        for name, n in counts:
            print("%-24s %6d triangles" % (name, n))
        print("built in %.2f s" % (time.monotonic() - started))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
