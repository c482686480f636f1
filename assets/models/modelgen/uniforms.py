"""The default uniforms of each body model's uniform folder (Uniforms/<model>/):
one .uni file per uniform and its asset folder beside it, laid out as the
uniform editor saves them: the comment header, Directory, Name, Creator, Logo
and Preview lines, the accessories, one region line per dressed part naming
"<part>_material.xrf", the material files with their maps named after the part,
and the Banner.jpg and Preview.jpg pictures."""
import os
import subprocess

from . import body, hats, textures as T

# The body's own parts, in the order of the parts file.
BODY = [("Head", body.HEAD), ("ShirtFront", body.SHIRT_FRONT), ("ShirtBack", body.SHIRT_BACK),
        ("ArmLeft", body.ARM_LEFT), ("ArmRight", body.ARM_RIGHT), ("Hands", body.HANDS),
        ("LegLeft", body.LEG_LEFT), ("LegRight", body.LEG_RIGHT), ("Shoes", body.SHOES)]
# Accessory parts in the order of the parts file, with their thread.
ACCESSORIES = hats.HATS + hats.PLUMES + hats.PARTS

WHITE = (255, 255, 255)
BLACK = (30, 30, 34)

# name: jacket, trousers, shoes, hat (part, colour) or None, plume (part, colour) or None,
# further accessories (part, colour).
MALE = [
    ("Cadenzia", (28, 40, 110), (235, 235, 235), WHITE, ("Shako", (24, 24, 30)), ("Standard", (250, 250, 250)), []),
    ("Crimson", (165, 24, 34), BLACK, WHITE, ("Busby", (22, 22, 24)), ("Curve_1", (200, 30, 40)),
     [("Collar", (220, 180, 60))]),
    ("Emerald", (18, 105, 58), (235, 235, 235), WHITE, ("Helmet", (200, 200, 205)), ("Sicle", (225, 180, 50)),
     [("Sash Right", (225, 180, 50))]),
    ("Goldenrod", (214, 168, 36), BLACK, WHITE, ("Aussie01", (150, 125, 80)), ("Funky_1", (30, 30, 34)),
     [("Gauntlets Winds", (240, 240, 240))]),
    ("Royal", (92, 40, 140), (235, 235, 235), WHITE, ("Shako", (240, 240, 240)), ("Curve_Flare", (120, 60, 170)),
     [("Shoulder Wings", (220, 180, 60))]),
]
FEMALE = [
    ("Cadenzia", (28, 40, 110), (235, 235, 235), WHITE, None, None, []),
    ("Crimson", (165, 24, 34), BLACK, WHITE, ("Aussie02", (22, 22, 24)), ("SlghtCurve", (200, 30, 40)), []),
    ("Emerald", (18, 105, 58), (235, 235, 235), WHITE, None, None, [("Sash Left", (225, 180, 50))]),
    ("Goldenrod", (214, 168, 36), BLACK, WHITE, ("Aussie01", (150, 125, 80)), ("Funky_2", (30, 30, 34)), []),
    ("Royal", (92, 40, 140), (235, 235, 235), WHITE, ("Helmet", (200, 200, 205)), ("Curve_2", (120, 60, 170)),
     [("Collar", (240, 240, 240))]),
]


def _maps(female):
    """The texture of each part (light, so that the material's colour tints it)."""
    hat = T.cloth((235, 235, 235), 21, T.hat_band, 64)
    plume = T.cloth((245, 245, 245), 22, None, 32)
    trim = T.cloth((240, 240, 240), 23, None, 32)
    maps = {"Head": T.head_texture(long_hair=female), "Hands": T.cloth((236, 236, 236), 11),
            "ShirtFront": T.cloth((235, 235, 235), 1, T.jacket_front),
            "ShirtBack": T.cloth((235, 235, 235), 2, T.jacket_back)}
    sleeve = T.cloth((235, 235, 235), 3, T.sleeve)
    trousers = T.cloth((235, 235, 235), 4, T.trouser)
    maps.update({"ArmLeft": sleeve, "ArmRight": sleeve, "LegLeft": trousers, "LegRight": trousers,
                 "Shoes": T.cloth((40, 40, 40), 5, T.shoe, 32)})
    for name, _ in hats.HATS:
        maps[name] = hat
    for name, _ in hats.PLUMES:
        maps[name] = plume
    for name, _ in hats.PARTS:
        maps[name] = trim
    return maps


def _number(v):
    """A float as a C++ stream writes it by default (six significant digits)."""
    text = "%.6g" % v
    return text


def material_text(colour, shininess, map_name):
    r, g, b = colour
    ambient = tuple(round(c * 0.45) for c in colour)
    return "".join(['<MATERIAL VERSION="1000" NUMMAPS="1">\n',
                    " <AMBIENT>%d %d %d 255</AMBIENT>\n" % ambient,
                    " <DIFFUSE>%d %d %d 255</DIFFUSE>\n" % (r, g, b),
                    " <SPECULAR>60 60 60 255</SPECULAR>\n",
                    " <SHININESS>%s</SHININESS>\n" % _number(shininess),
                    " <MAP>%s</MAP>\n" % map_name,
                    "</MATERIAL>\n"])


def uni_text(model, stem, name, accessories, regions):
    lines = ["#", "# Cadenzia Uniform File (.Uni)", "#", "# model: " + model, "# " + stem, "", "",
             "Directory = %s/" % stem, "", "Name = " + name, "", "Creator = Cadenzia", "",
             "Editable = false", "",
             " #Logo image must be in Uniforms/*Uniform Type*/*Uniform Name*/", "Logo = Banner.jpg", "",
             " #Preview image must be in Uniforms/*Uniform Type*/*Uniform Nam*/", "Preview = Preview.jpg", ""]
    lines += ["Accessory = " + mesh for mesh in accessories]
    lines += ["", ""]
    for part, thread in regions:
        lines += [" #%s material" % part, "%d\t=\t%s_material.xrf" % (thread, part), ""]
    lines += ["", ""]
    return "\n".join(lines) + "\n#"


def _banner(jacket, trim):
    img = T.Image(128, 48, jacket + (255,))
    img.rect(0, 18, 128, 30, trim + (255,))
    for i in range(8):
        img.disc(8 + 16 * i, 24, 3, jacket + (255,))
    return img


def _preview(jacket, trousers, hat, plume):
    """A front view of the uniform: hat and plume, head, jacket, trousers, shoes."""
    img = T.Image(64, 96, (70, 110, 60, 255))
    skin = (230, 190, 160, 255)
    if plume:
        img.rect(30, 2, 34, 14, plume + (255,))
    if hat:
        img.rect(24, 8, 40, 20, hat + (255,))
    img.disc(32, 24, 7, skin)
    img.rect(20, 32, 44, 60, jacket + (255,))
    img.rect(14, 34, 20, 58, jacket + (255,))
    img.rect(44, 34, 50, 58, jacket + (255,))
    img.rect(22, 60, 31, 88, trousers + (255,))
    img.rect(33, 60, 42, 88, trousers + (255,))
    img.rect(20, 88, 31, 93, BLACK + (255,))
    img.rect(33, 88, 44, 93, BLACK + (255,))
    return img


def _write_jpeg(path, img):
    png = path + ".png.tmp"
    T.write_png(png, img)
    subprocess.run(["convert", "png:" + png, "-strip", "-quality", "90", "jpg:" + path], check=True)
    os.remove(png)


def _write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as out:
        out.write(text)


def write_all(out, model, female):
    """Writes the default uniforms of one body model into out/Uniforms/<model>/."""
    folder = "%s/Uniforms/%s" % (out, model)
    maps = _maps(female)
    for name, jacket, trousers, shoes, hat, plume, extras in (FEMALE if female else MALE):
        stem = name
        assets = "%s/%s" % (folder, stem)
        colours = {"Head": WHITE, "Hands": WHITE, "ShirtFront": jacket, "ShirtBack": jacket, "ArmLeft": jacket,
                   "ArmRight": jacket, "LegLeft": trousers, "LegRight": trousers, "Shoes": shoes}
        worn = [p for p in (hat, plume) if p] + extras
        colours.update(dict(worn))
        accessories = [hats.mesh_name(part) for part, _ in worn]
        regions = list(BODY) + [(part, thread) for part, thread in ACCESSORIES if part in colours]
        for part, _ in regions:
            _write("%s/%s_material.xrf" % (assets, part),
                   material_text(colours[part], 12.0, "%s.tga" % part))
            T.write_tga("%s/%s.tga" % (assets, part), maps[part])
        _write("%s/%s.uni" % (folder, stem), uni_text(model, stem, name, accessories, regions))
        _write_jpeg("%s/Banner.jpg" % assets, _banner(jacket, colours.get(plume[0], WHITE) if plume else WHITE))
        _write_jpeg("%s/Preview.jpg" % assets, _preview(jacket, trousers, hat and hat[1], plume and plume[1]))
