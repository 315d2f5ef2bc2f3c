# Renders .glb files side by side into one PNG to look at them:
#   blender --background --factory-startup --python tools/models/preview.py -- OUT.png SPEC...
# SPEC is FILE.glb[+ITEM.glb>NODE][:CLIP:SECONDS][:yaw=DEG][:pitch=DEG][:at=X,Y,Z,SIZE][:fp] (fp: from the origin, looking forward).
import math
import os
import sys
import tempfile

import bpy
import numpy

# Blender 3.4's glTF add-on still says np.bool, which numpy 1.24 dropped.
if not hasattr(numpy, "bool"):
    numpy.bool = bool
from mathutils import Euler, Vector  # noqa: E402

argv = sys.argv[sys.argv.index("--") + 1:]
out, specs = argv[0], argv[1:]
TILE = 400


def render(spec, path):
    parts = spec.split(":")
    src, opts = parts[0], parts[1:]
    yaw, pitch, fp, clip, seconds, focus = 35.0, 15.0, False, None, 0.0, None
    rest = []
    for o in opts:
        if o.startswith("yaw="):
            yaw = float(o[4:])
        elif o.startswith("pitch="):
            pitch = float(o[6:])
        elif o.startswith("at="):
            focus = [float(v) for v in o[3:].split(",")]  # x,y,z,size in Blender axes
        elif o == "fp":
            fp = True
        else:
            rest.append(o)
    if rest:
        clip, seconds = rest[0], float(rest[1]) if len(rest) > 1 else 0.0

    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.context.scene.render.fps = 30  # the importer turns seconds into frames at this rate
    item = None
    if "+" in src:  # an item held at a node of the first model
        src, item = src.split("+")
        item, node = item.split(">")
    bpy.ops.import_scene.gltf(filepath=src)
    if item:
        before = set(bpy.data.objects)
        bpy.ops.import_scene.gltf(filepath=item)
        for obj in set(bpy.data.objects) - before:
            if obj.parent is None:
                obj.parent = bpy.data.objects[node]
                obj.matrix_parent_inverse.identity()
    scene = bpy.context.scene
    if clip:
        for obj in scene.objects:
            if obj.type == "ARMATURE":
                acts = [a for a in bpy.data.actions if a.name == clip or a.name.startswith(clip + "_")]
                if not acts:
                    raise SystemExit("no clip " + clip + ": " + ", ".join(a.name for a in bpy.data.actions))
                ad = obj.animation_data_create()
                for t in list(ad.nla_tracks):
                    ad.nla_tracks.remove(t)
                ad.action = acts[0]
        scene.frame_set(round(seconds * 30))

    lo, hi = Vector((1e9,) * 3), Vector((-1e9,) * 3)
    depsgraph = bpy.context.evaluated_depsgraph_get()
    for obj in scene.objects:
        if obj.type == "MESH":
            ev = obj.evaluated_get(depsgraph)
            for v in ev.to_mesh().vertices:
                p = ev.matrix_world @ v.co
                lo = Vector(map(min, lo, p))
                hi = Vector(map(max, hi, p))
    centre, size = (lo + hi) / 2, (hi - lo).length
    if focus:
        centre, size = Vector(focus[:3]), focus[3]

    cam_data = bpy.data.cameras.new("Cam")
    cam = bpy.data.objects.new("Cam", cam_data)
    scene.collection.objects.link(cam)
    scene.camera = cam
    cam_data.clip_start = 0.01
    if fp:
        # As the game's camera: 60 degrees high, 16:9, near plane 5 cm.
        cam_data.sensor_fit = "VERTICAL"
        cam_data.angle_y = math.radians(60)
        cam_data.clip_start = 0.05
        cam.location = (0, 0, 0)
        cam.rotation_euler = Euler((math.radians(90), 0, 0))
    else:
        cam_data.angle = math.radians(35)
        d = size * 1.7 + 0.05
        y, p = math.radians(yaw), math.radians(pitch)
        # After import the model's front faces +Y again.
        offset = Vector((math.sin(y) * math.cos(p), math.cos(y) * math.cos(p), math.sin(p))) * d
        cam.location = centre + offset
        cam.rotation_euler = (-offset).to_track_quat("-Z", "Y").to_euler()
        cam_data.clip_end = d * 10
    world = bpy.data.worlds.new("W")
    world.color = (0.05, 0.05, 0.06)
    scene.world = world
    scene.render.engine = "BLENDER_WORKBENCH"
    scene.display.shading.light = "STUDIO"
    scene.display.shading.color_type = "MATERIAL"
    scene.render.resolution_x = TILE
    scene.render.resolution_y = TILE * 9 // 16 if fp else TILE
    scene.render.filepath = path
    bpy.ops.render.render(write_still=True)
    print("rendered", spec, "bounds", tuple(round(x, 3) for x in lo), tuple(round(x, 3) for x in hi))


tmp = tempfile.mkdtemp()
tiles = []
for i, spec in enumerate(specs):
    path = os.path.join(tmp, f"{i}.png")
    render(spec, path)
    tiles.append(path)

cols = min(4, len(tiles))
rows = (len(tiles) + cols - 1) // cols
sheet = numpy.zeros((rows * TILE, cols * TILE, 4), dtype=numpy.float32)
for i, path in enumerate(tiles):
    img = bpy.data.images.load(path)
    w, h = img.size
    px = numpy.empty(w * h * 4, dtype=numpy.float32)
    img.pixels.foreach_get(px)
    r, col = rows - 1 - i // cols, i % cols  # image rows start at the bottom
    top = (r + 1) * TILE
    sheet[top - h:top, col * TILE:col * TILE + w] = px.reshape(h, w, 4)
outimg = bpy.data.images.new("sheet", cols * TILE, rows * TILE, alpha=True)
outimg.pixels.foreach_set(sheet.ravel())
outimg.filepath_raw = out
outimg.file_format = "PNG"
outimg.save()
print("sheet", out)
