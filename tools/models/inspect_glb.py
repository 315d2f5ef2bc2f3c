#!/usr/bin/env python3
"""Checks .glb files without Blender and lists what the engine will find in them.

inspect_glb.py FILE...          prints nodes (by path), meshes, skins, clips and triangle counts
inspect_glb.py --table FILE...  prints the Markdown table of tools/models/README.md
Exits non-zero when a file is malformed (bad header or chunks, views or accessors out of range,
key counts that differ) or its clips disagree with its NAME.clips.json.
"""
import json
import struct
import sys

COMPONENT_SIZE = {5120: 1, 5121: 1, 5122: 2, 5123: 2, 5125: 4, 5126: 4}
TYPE_COUNT = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4, "MAT2": 4, "MAT3": 9, "MAT4": 16}


class BadFile(Exception):
    pass


def read_glb(path):
    data = open(path, "rb").read()
    if len(data) < 20:
        raise BadFile("shorter than a glTF header")
    magic, version, length = struct.unpack_from("<III", data, 0)
    if magic != 0x46546C67 or version != 2 or length != len(data):
        raise BadFile("bad header (magic, version 2 or length)")
    off, doc, binary = 12, None, b""
    while off < length:
        if off + 8 > length:
            raise BadFile("chunk header past the end")
        clen, ctype = struct.unpack_from("<II", data, off)
        body = data[off + 8:off + 8 + clen]
        if len(body) != clen:
            raise BadFile("chunk past the end")
        if ctype == 0x4E4F534A:
            doc = json.loads(body)
        elif ctype == 0x004E4942:
            binary = body
        off += 8 + clen
    if doc is None:
        raise BadFile("no JSON chunk")
    return doc, binary


def check(doc, binary):
    buffers = doc.get("buffers", [])
    for i, v in enumerate(doc.get("bufferViews", [])):
        b = v["buffer"]
        if b >= len(buffers):
            raise BadFile(f"bufferView {i}: buffer {b} out of range")
        size = len(binary) if "uri" not in buffers[b] else buffers[b]["byteLength"]
        if v.get("byteOffset", 0) + v["byteLength"] > size:
            raise BadFile(f"bufferView {i} past its buffer")
    views = doc.get("bufferViews", [])
    for i, a in enumerate(doc.get("accessors", [])):
        if "bufferView" not in a:
            continue
        v = views[a["bufferView"]]
        elem = COMPONENT_SIZE[a["componentType"]] * TYPE_COUNT[a["type"]]
        stride = v.get("byteStride", elem)
        end = a.get("byteOffset", 0) + stride * (a["count"] - 1) + elem
        if end > v["byteLength"]:
            raise BadFile(f"accessor {i} past its bufferView")
    for ai, anim in enumerate(doc.get("animations", [])):
        for s in anim["samplers"]:
            n_in = doc["accessors"][s["input"]]["count"]
            n_out = doc["accessors"][s["output"]]["count"]
            k = 3 if s.get("interpolation") == "CUBICSPLINE" else 1
            if n_out % (n_in * k):
                raise BadFile(f"animation {anim.get('name', ai)}: key counts differ")


def mesh_triangles(doc, mi):
    total = 0
    for p in doc["meshes"][mi]["primitives"]:
        if p.get("mode", 4) != 4:
            continue
        acc = doc["accessors"][p["indices"] if "indices" in p else p["attributes"]["POSITION"]]
        total += acc["count"] // 3
    return total


def node_paths(doc):
    nodes = doc.get("nodes", [])
    parent = {}
    for i, n in enumerate(nodes):
        for c in n.get("children", []):
            parent[c] = i
    paths = {}
    for i, n in enumerate(nodes):
        names, j = [], i
        while j is not None:
            names.append(nodes[j].get("name", f"#{j}"))
            j = parent.get(j)
        paths[i] = "/".join(reversed(names))
    return paths


def summary(path):
    doc, binary = read_glb(path)
    check(doc, binary)
    paths = node_paths(doc)
    tris = sum(mesh_triangles(doc, n["mesh"]) for n in doc.get("nodes", []) if "mesh" in n)
    clips = []
    for anim in doc.get("animations", []):
        end = 0.0
        for s in anim["samplers"]:
            end = max(end, doc["accessors"][s["input"]].get("max", [0])[0])
        clips.append((anim.get("name", "?"), end))
    joints = sum(len(s["joints"]) for s in doc.get("skins", []))
    sidecar = path[:-4] + ".clips.json"
    try:
        listed = json.load(open(sidecar))
    except FileNotFoundError:
        listed = {}
    lengths = dict(clips)
    for name, info in listed.items():
        if name not in lengths:
            raise BadFile(f"{sidecar} lists {name}, which the file lacks")
        if abs(lengths[name] - info["length"]) > 1e-3:
            raise BadFile(f"{name} lasts {lengths[name]:.3f} s, {sidecar} says {info['length']}")
    return dict(doc=doc, paths=paths, tris=tris, clips=clips, joints=joints)


def main(argv):
    table = "--table" in argv
    files = [a for a in argv if a != "--table"]
    bad = 0
    if table:
        print("| Model | Triangles | Joints | Nodes | Clips |")
        print("|---|---|---|---|---|")
    for f in files:
        name = f.rsplit("/", 1)[-1]
        try:
            s = summary(f)
        except (OSError, BadFile, KeyError, IndexError, ValueError) as e:
            print(f"{f}: {e}", file=sys.stderr)
            bad += 1
            continue
        doc = s["doc"]
        joint_ids = {j for sk in doc.get("skins", []) for j in sk["joints"]}
        named = [p for i, p in s["paths"].items() if i not in joint_ids]
        if table:
            clips = ", ".join(c for c, _ in s["clips"]) or "-"
            print(f"| {name} | {s['tris']} | {s['joints'] or '-'} | {', '.join(named)} | {clips} |")
            continue
        print(f"{name}: {s['tris']} triangles, {len(doc.get('meshes', []))} meshes, "
              f"{len(doc.get('materials', []))} materials, {s['joints']} joints")
        for i, p in s["paths"].items():
            kind = "joint" if i in joint_ids else ("mesh" if "mesh" in doc["nodes"][i] else "node")
            print(f"  {kind:5} {p}")
        for c, t in s["clips"]:
            print(f"  clip  {c} {t:.3f} s")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
