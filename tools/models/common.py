# Helpers shared by the model scripts: scene reset, the palette, a mesh builder, empties, armatures
# with distance-based weights, pose clips and the glTF export.
#
# Axes (Blender): +Y is the model's front, +X its right, +Z up; the exporter turns Z up into glTF's
# Y up, so in the file the front is -Z and the right +X. The engine mirrors z on import (as it does
# for OBJ), which puts the front at its +z and the right at +x.
import math
import os
import random
import sys

import bmesh
import bpy
import numpy
# Blender 3.4's glTF add-on still says np.bool, which numpy 1.24 dropped.
if not hasattr(numpy, "bool"):
    numpy.bool = bool
from mathutils import Euler, Matrix, Quaternion, Vector

FPS = 30


def out_dir():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    here = os.path.dirname(os.path.abspath(__file__))
    path = argv[0] if argv else os.path.join(here, "..", "..", "content", "models")
    os.makedirs(path, exist_ok=True)
    return os.path.normpath(path)


def reset(seed=1):
    bpy.ops.wm.read_factory_settings(use_empty=True)
    random.seed(seed)
    scene = bpy.context.scene
    scene.render.fps = FPS
    scene.frame_start = 0
    scene.frame_end = 0
    _materials.clear()


def rad(euler_deg):
    return Euler([math.radians(a) for a in euler_deg], "XYZ")


def link(obj):
    bpy.context.scene.collection.objects.link(obj)
    return obj


# ---- materials -------------------------------------------------------------------------------

# Albedos stay in the middle of the range so a flashlight brings them out of the dark.
PALETTE = {
    "Gunmetal": dict(color=(0.09, 0.09, 0.1), rough=0.45, metal=0.8),
    "Steel": dict(color=(0.45, 0.46, 0.48), rough=0.35, metal=0.9),
    "Brass": dict(color=(0.62, 0.45, 0.16), rough=0.35, metal=0.9),
    "Rust": dict(color=(0.32, 0.16, 0.08), rough=0.85, metal=0.3),
    "BlackPolymer": dict(color=(0.05, 0.05, 0.055), rough=0.7),
    "WalnutGrip": dict(color=(0.22, 0.11, 0.05), rough=0.6),
    "Wood": dict(color=(0.36, 0.23, 0.12), rough=0.75),
    "DarkWood": dict(color=(0.18, 0.11, 0.06), rough=0.7),
    "PaleWood": dict(color=(0.55, 0.42, 0.27), rough=0.8),
    "PaintedWood": dict(color=(0.42, 0.44, 0.38), rough=0.8),
    "Plaster": dict(color=(0.6, 0.58, 0.52), rough=0.9),
    "Fabric": dict(color=(0.35, 0.3, 0.26), rough=0.95),
    "Mattress": dict(color=(0.55, 0.52, 0.45), rough=0.95),
    "Paper": dict(color=(0.78, 0.74, 0.62), rough=0.9),
    "Ink": dict(color=(0.08, 0.08, 0.12), rough=0.8),
    "Red": dict(color=(0.55, 0.06, 0.05), rough=0.6),
    "White": dict(color=(0.8, 0.8, 0.78), rough=0.6),
    "Olive": dict(color=(0.25, 0.27, 0.14), rough=0.75),
    "Cardboard": dict(color=(0.45, 0.33, 0.2), rough=0.9),
    "Rubber": dict(color=(0.04, 0.04, 0.04), rough=0.9),
    "Plastic": dict(color=(0.15, 0.15, 0.16), rough=0.55),
    "Yellow": dict(color=(0.7, 0.52, 0.05), rough=0.55),
    "Glass": dict(color=(0.7, 0.75, 0.75), rough=0.1),
    "Skin": dict(color=(0.62, 0.45, 0.36), rough=0.7),
    "Sleeve": dict(color=(0.16, 0.17, 0.19), rough=0.9),
    "Cuff": dict(color=(0.1, 0.1, 0.11), rough=0.9),
}

_materials = {}


def mat(name, color=None, rough=0.7, metal=0.0, emit=None, emit_strength=1.0):
    """A Principled material by name; palette names need no other argument."""
    if name in _materials:
        return _materials[name]
    if color is None:
        spec = PALETTE[name]
        color, rough, metal = spec["color"], spec.get("rough", 0.7), spec.get("metal", 0.0)
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (*color, 1.0)
    bsdf.inputs["Roughness"].default_value = rough
    bsdf.inputs["Metallic"].default_value = metal
    if emit is not None:
        bsdf.inputs["Emission"].default_value = (*emit, 1.0)
        bsdf.inputs["Emission Strength"].default_value = emit_strength
    m.diffuse_color = (*color, 1.0)
    _materials[name] = m
    return m


# ---- meshes ----------------------------------------------------------------------------------


class MeshBuilder:
    """Collects primitives into one bmesh; each remembers its material and the bones it may follow."""

    def __init__(self, name):
        self.name = name
        self.bm = bmesh.new()
        self.part_layer = self.bm.verts.layers.int.new("part")
        self.mats = []
        self.parts = []  # bones each primitive may follow, by the vertices' "part" layer

    def _mat_index(self, m):
        m = mat(m) if isinstance(m, str) else m
        if m not in self.mats:
            self.mats.append(m)
        return self.mats.index(m)

    def _finish_part(self, before, m, smooth, bones):
        # bmesh reuses freed slots, so new vertices are found by identity, not by position.
        verts = [v for v in self.bm.verts if v not in before]
        mi = self._mat_index(m)
        for f in {f for v in verts for f in v.link_faces}:
            f.material_index = mi
            f.smooth = smooth
        for v in verts:
            v[self.part_layer] = len(self.parts)
        self.parts.append(bones)

    def _begin(self):
        return set(self.bm.verts)

    def box(self, size, loc=(0, 0, 0), rot=(0, 0, 0), mat="Wood", bones=None, taper=None):
        """Box of `size` centred on `loc`; `taper` scales the top face (x, y)."""
        s = self._begin()
        M = Matrix.LocRotScale(Vector(loc), rad(rot), Vector(size))
        r = bmesh.ops.create_cube(self.bm, size=1.0)
        if taper:
            for v in r["verts"]:
                if v.co.z > 0:
                    v.co.x *= taper[0]
                    v.co.y *= taper[1]
        bmesh.ops.transform(self.bm, matrix=M, verts=r["verts"])
        self._finish_part(s, mat, False, bones)
        return self

    def cyl(self, radius, depth, loc=(0, 0, 0), rot=(0, 0, 0), mat="Wood", segs=10, radius2=None,
            bones=None, smooth=True, scale=(1, 1, 1)):
        """Cylinder (cone with `radius2`) along its local Z, centred on `loc`."""
        s = self._begin()
        M = Matrix.LocRotScale(Vector(loc), rad(rot), Vector(scale))
        bmesh.ops.create_cone(self.bm, cap_ends=True, cap_tris=False, segments=segs, radius1=radius,
                              radius2=radius if radius2 is None else radius2, depth=depth, matrix=M)
        self._finish_part(s, mat, smooth, bones)
        return self

    def sphere(self, radius, loc=(0, 0, 0), rot=(0, 0, 0), mat="Wood", segs=10, rings=6,
               scale=(1, 1, 1), bones=None):
        # Built by hand: bmesh's own sphere merges its poles in an order that changes run to run.
        s = self._begin()
        M = Matrix.LocRotScale(Vector(loc), rad(rot), Vector(scale))
        bottom = self.bm.verts.new(M @ Vector((0, 0, -radius)))
        top = self.bm.verts.new(M @ Vector((0, 0, radius)))
        bands = []
        for j in range(1, rings):
            b = math.pi * j / rings - math.pi / 2
            bands.append([self.bm.verts.new(M @ (Vector((math.cos(a) * math.cos(b), math.sin(a) * math.cos(b),
                                                         math.sin(b))) * radius))
                          for a in (2 * math.pi * i / segs for i in range(segs))])
        for i in range(segs):
            k = (i + 1) % segs
            self.bm.faces.new((bottom, bands[0][k], bands[0][i]))
            self.bm.faces.new((top, bands[-1][i], bands[-1][k]))
            for lo, hi in zip(bands, bands[1:]):
                self.bm.faces.new((lo[i], lo[k], hi[k], hi[i]))
        self._finish_part(s, mat, True, bones)
        return self

    def loft(self, rings, mat="Wood", cap_start=True, cap_end=True, bones=None, smooth=True,
             closed=True):
        """Skins a list of rings (lists of equally many points); caps become fans or n-gons."""
        s = self._begin()
        vs = [[self.bm.verts.new(Vector(p)) for p in ring] for ring in rings]
        n = len(rings[0])
        last = n if closed else n - 1
        for a, b in zip(vs, vs[1:]):
            for i in range(last):
                j = (i + 1) % n
                self.bm.faces.new((a[i], a[j], b[j], b[i]))
        if closed and cap_start:
            self.bm.faces.new(list(reversed(vs[0])))
        if closed and cap_end:
            self.bm.faces.new(vs[-1])
        self._finish_part(s, mat, smooth, bones)
        return self

    def torus(self, radius, thickness, loc=(0, 0, 0), rot=(0, 0, 0), mat="Steel", segs=12, sides=6,
              bones=None, scale=(1, 1, 1)):
        """Ring of `radius` round its local Z; `thickness` is the tube's radius."""
        s = self._begin()
        M = Matrix.LocRotScale(Vector(loc), rad(rot), Vector(scale))
        rings = []
        for i in range(segs):
            a = 2 * math.pi * i / segs
            centre, out = Vector((math.cos(a), math.sin(a), 0)), Vector((math.cos(a), math.sin(a), 0))
            rings.append([self.bm.verts.new(M @ (centre * radius + (out * math.cos(b) + Vector((0, 0, 1)) * math.sin(b)) * thickness))
                          for b in (2 * math.pi * j / sides for j in range(sides))])
        for i in range(segs):
            a, b = rings[i], rings[(i + 1) % segs]
            for j in range(sides):
                k = (j + 1) % sides
                self.bm.faces.new((a[j], a[k], b[k], b[j]))
        self._finish_part(s, mat, True, bones)
        return self

    def tray(self, size, wall, loc=(0, 0, 0), mat="Wood", bones=None):
        """An open-topped box: a bottom and four walls, `size` outside."""
        x, y, z = size
        cx, cy, cz = loc
        self.box((x, y, wall), loc=(cx, cy, cz - z / 2 + wall / 2), mat=mat, bones=bones)
        for sx in (-1, 1):
            self.box((wall, y, z - wall), loc=(cx + sx * (x - wall) / 2, cy, cz + wall / 2), mat=mat, bones=bones)
            self.box((x - 2 * wall, wall, z - wall), loc=(cx, cy + sx * (y - wall) / 2, cz + wall / 2), mat=mat,
                     bones=bones)
        return self

    def poly(self, points, depth, loc=(0, 0, 0), rot=(0, 0, 0), mat="Wood", bones=None):
        """Extrudes an outline (x, y points, counter-clockwise) by `depth` along local Z."""
        s = self._begin()
        M = Matrix.LocRotScale(Vector(loc), rad(rot), Vector((1, 1, 1)))
        lo = [self.bm.verts.new(M @ Vector((x, y, -depth / 2))) for x, y in points]
        hi = [self.bm.verts.new(M @ Vector((x, y, depth / 2))) for x, y in points]
        n = len(points)
        for i in range(n):
            j = (i + 1) % n
            self.bm.faces.new((lo[i], lo[j], hi[j], hi[i]))
        self.bm.faces.new(list(reversed(lo)))
        self.bm.faces.new(hi)
        self._finish_part(s, mat, False, bones)
        return self

    def build(self, parent=None, loc=(0, 0, 0), rot=(0, 0, 0), name=None, smooth_angle=40):
        bmesh.ops.recalc_face_normals(self.bm, faces=self.bm.faces)
        # Box-projected UVs, a metre to a unit, so a tiling texture or normal map can be added.
        uv = self.bm.loops.layers.uv.new("UVMap")
        for f in self.bm.faces:
            n = f.normal
            axis = max(range(3), key=lambda i: abs(n[i]))
            u, v = [(1, 2), (0, 2), (0, 1)][axis]
            for loop in f.loops:
                loop[uv].uv = (loop.vert.co[u], loop.vert.co[v])
        me = bpy.data.meshes.new((name or self.name) + "Mesh")
        self.bm.to_mesh(me)
        for m in self.mats:
            me.materials.append(m)
        me.use_auto_smooth = True
        me.auto_smooth_angle = math.radians(smooth_angle)
        obj = link(bpy.data.objects.new(name or self.name, me))
        obj.location = loc
        obj.rotation_euler = rad(rot)
        if parent is not None:
            obj.parent = parent
        self.obj = obj
        return obj


def empty(name, loc=(0, 0, 0), rot=(0, 0, 0), parent=None, size=0.05):
    obj = link(bpy.data.objects.new(name, None))
    obj.empty_display_size = size
    obj.location = loc
    obj.rotation_euler = rad(rot)
    if parent is not None:
        obj.parent = parent
    return obj


def triangles(obj):
    return sum(len(p.vertices) - 2 for p in obj.data.polygons)


# ---- armatures -------------------------------------------------------------------------------


def armature(bones, name="Armature"):
    """bones: (name, head, tail, parent or None[, roll degrees]); returns the armature object."""
    data = bpy.data.armatures.new(name)
    obj = link(bpy.data.objects.new(name, data))
    bpy.context.view_layer.objects.active = obj
    obj.select_set(True)
    bpy.ops.object.mode_set(mode="EDIT")
    for b in bones:
        eb = data.edit_bones.new(b[0])
        eb.head, eb.tail = Vector(b[1]), Vector(b[2])
        if len(b) > 4:
            eb.roll = math.radians(b[4])
        if b[3]:
            eb.parent = data.edit_bones[b[3]]
    bpy.ops.object.mode_set(mode="OBJECT")
    for pb in obj.pose.bones:
        pb.rotation_mode = "QUATERNION"
    return obj


def _seg_dist(p, a, b):
    ab = b - a
    t = max(0.0, min(1.0, (p - a).dot(ab) / max(ab.length_squared, 1e-12)))
    return (p - (a + ab * t)).length


def skin(mesh_obj, arm_obj, builder, max_influences=4):
    """Weights each vertex among its part's bones by inverse distance to the bone segments."""
    segs = {b.name: (arm_obj.matrix_world @ b.head_local, arm_obj.matrix_world @ b.tail_local)
            for b in arm_obj.data.bones}
    groups = {n: mesh_obj.vertex_groups.new(name=n) for n in segs}
    world = mesh_obj.matrix_world
    me = mesh_obj.data
    part = [0] * len(me.vertices)
    me.attributes["part"].data.foreach_get("value", part)
    for i, v in enumerate(me.vertices):
        bones = builder.parts[part[i]] or [arm_obj.data.bones[0].name]
        p = world @ v.co
        if len(bones) == 1:
            groups[bones[0]].add([i], 1.0, "REPLACE")
            continue
        ws = sorted(((1.0 / (_seg_dist(p, *segs[n]) + 0.01) ** 4, n) for n in bones), reverse=True)
        ws = ws[:max_influences]
        total = sum(w for w, _ in ws)
        ws = [(w / total, n) for w, n in ws if w / total > 0.04]
        total = sum(w for w, _ in ws)
        for w, n in ws:
            groups[n].add([i], w / total, "REPLACE")
    mesh_obj.parent = arm_obj
    mod = mesh_obj.modifiers.new("Armature", "ARMATURE")
    mod.object = arm_obj


def attach_to_bone(obj, arm_obj, bone, world_loc, world_rot=(0, 0, 0)):
    """Parents an object to a bone and keeps the given rest-pose world transform."""
    obj.parent = arm_obj
    obj.parent_type = "BONE"
    obj.parent_bone = bone
    bpy.context.view_layer.update()
    want = Matrix.LocRotScale(Vector(world_loc), rad(world_rot), Vector((1, 1, 1)))
    b = arm_obj.data.bones[bone]
    # A bone child hangs off the bone's tail.
    parent_world = arm_obj.matrix_world @ b.matrix_local @ Matrix.Translation((0, b.length, 0))
    obj.matrix_parent_inverse = Matrix.Identity(4)
    obj.matrix_basis = parent_world.inverted() @ want


# ---- clips -----------------------------------------------------------------------------------


class Clip:
    """Keys a pose clip. Each key changes some bones; the others keep their previous value."""

    def __init__(self, arm_obj, name, loop=False):
        self.arm = arm_obj
        self.name = name
        self.loop = loop
        self.keys = []  # (seconds, {bone: {"r": euler deg, "l": location, "s": scale}})
        self.events = {}

    def key(self, t, **bones):
        """t in seconds; bones: name=(rx, ry, rz) or name=dict(r=(..), l=(..), s=(..))."""
        pose = {}
        for n, v in bones.items():
            pose[n] = dict(v) if isinstance(v, dict) else {"r": tuple(v)}
        self.keys.append((t, pose))
        return self

    def event(self, name, t):
        self.events[name] = t
        return self

    def length(self):
        return max(t for t, _ in self.keys)

    def channels(self):
        out = {}  # bone -> set of "r", "l", "s"
        for _, p in self.keys:
            for n, v in p.items():
                out.setdefault(n, set()).update(v)
        return out

    def bake(self, channels=None):
        """Keys `channels` (default: the ones this clip moves) on the first and last keys."""
        arm = self.arm
        act = bpy.data.actions.new(self.name)
        act.id_root = "OBJECT"
        ad = arm.animation_data or arm.animation_data_create()
        ad.action = act
        channels = channels or self.channels()
        rest = {"r": (0, 0, 0), "l": (0, 0, 0), "s": (1, 1, 1)}
        state = {n: dict(rest) for n in channels}
        keys = sorted(self.keys, key=lambda k: k[0])
        for ki, (t, pose) in enumerate(keys):
            for n, v in pose.items():
                state[n].update(v)
            frame = round(t * FPS)
            # The first and last keys hold every channel; the ones between only what they name.
            ends = ki == 0 or ki == len(keys) - 1
            for n, chans in sorted(channels.items()):
                if not ends and n not in pose:
                    continue
                pb = arm.pose.bones[n]
                pb.rotation_quaternion = rad(state[n]["r"]).to_quaternion()
                pb.keyframe_insert("rotation_quaternion", frame=frame, group=n)
                if "l" in chans:
                    pb.location = state[n]["l"]
                    pb.keyframe_insert("location", frame=frame, group=n)
                if "s" in chans:
                    pb.scale = state[n]["s"]
                    pb.keyframe_insert("scale", frame=frame, group=n)
        finish_action(arm, act)
        return act


def bake_all(clips):
    """Bakes clips that all key the same channels, so blending from one to another never finds a
    channel only one of them has."""
    union = {}
    for clip in clips:
        for n, chans in clip.channels().items():
            union.setdefault(n, set()).update(chans)
    for clip in clips:
        clip.bake(union)


def write_clips(name, clips):
    """The sidecar the game reads clip lengths and event times from."""
    import json
    data = {c.name: {"length": round(c.length(), 4), "loop": c.loop,
                     "events": {k: round(v, 4) for k, v in sorted(c.events.items())}}
            for c in clips}
    path = os.path.join(out_dir(), name + ".clips.json")
    with open(path, "w") as f:
        json.dump(data, f, indent=2, sort_keys=False)
        f.write("\n")


def finish_action(arm, act):
    """Moves the object's current action onto its own NLA track so it exports as its own clip."""
    ad = arm.animation_data
    track = ad.nla_tracks.new()
    track.name = act.name
    start = int(act.frame_range[0])
    strip = track.strips.new(act.name, start, act)
    strip.name = act.name
    track.mute = True
    ad.action = None
    for pb in arm.pose.bones:
        pb.rotation_quaternion = Quaternion()
        pb.location = (0, 0, 0)
        pb.scale = (1, 1, 1)


# ---- export ----------------------------------------------------------------------------------


def export(name, animations=False):
    for o in bpy.context.scene.objects:
        if o.type == "MESH" and "part" in o.data.attributes:
            o.data.attributes.remove(o.data.attributes["part"])
    path = os.path.join(out_dir(), name + ".glb")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    kw = dict(filepath=path, export_format="GLB", export_yup=True, export_apply=True,
              export_cameras=False, export_lights=False, export_extras=False,
              export_texcoords=True, export_normals=True, export_colors=False,
              export_materials="EXPORT", export_copyright="Gloamwick")
    if animations:
        kw.update(export_animations=True, export_nla_strips=True, export_force_sampling=True,
                  export_frame_step=1, export_skins=True, export_def_bones=False,
                  export_reset_pose_bones=True, export_optimize_animation_size=True)
    else:
        kw.update(export_animations=False, export_skins=False)
    bpy.ops.export_scene.gltf(**kw)
    print("exported", path)
    return path
