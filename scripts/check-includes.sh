#!/usr/bin/env bash
# Prints the include edges between the source folders and exits non-zero on an edge that runs back
# up the layers below, on a circle between folders, or on a circle of files including each other.
# Circles through a header and its source file (a.cpp includes b.h, b.cpp includes a.h) are
# printed but do not fail.
set -euo pipefail
cd "$(dirname "$0")/.."
exec python3 - "$@" <<'PYTHON'
import collections, os, re, sys

# Lowest first. A folder may include the folders of the layers below its own, never its own layer's
# other folders or a layer above.
LAYERS = [
    ["text"],
    ["graphics", "web", "workers"],
    ["download"],
    ["skin/core"],
    ["skin/controls"],
    ["skin/frame", "skin/widgets"],
    ["app"],
]
ROOT = "src"
layer_of = {folder: i for i, layer in enumerate(LAYERS) for folder in layer}
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def folder_of(path):
    best = None
    for folder in layer_of:
        if path.startswith(folder + "/") and (best is None or len(folder) > len(best)):
            best = folder
    return best


# File graph: every quoted include resolved against src/, else against the including file's folder.
files = collections.defaultdict(set)
for directory, _, names in os.walk(ROOT):
    for name in sorted(names):
        if not name.endswith((".h", ".cpp")):
            continue
        path = os.path.join(directory, name)
        source = os.path.relpath(path, ROOT)
        files[source]
        with open(path, encoding="utf-8") as text:
            for target in include.findall(text.read()):
                if not os.path.exists(os.path.join(ROOT, target)):
                    target = os.path.normpath(os.path.join(os.path.dirname(source), target))
                if os.path.exists(os.path.join(ROOT, target)):
                    files[source].add(target)


def circles(graph):
    """The strongly connected components of more than one node (Tarjan, iterative)."""
    index, low, stack, on_stack, found = {}, {}, [], set(), []
    for start in sorted(graph):
        if start in index:
            continue
        work = [(start, iter(sorted(graph[start])))]
        index[start] = low[start] = len(index)
        stack.append(start)
        on_stack.add(start)
        while work:
            node, successors = work[-1]
            for successor in successors:
                if successor not in index:
                    index[successor] = low[successor] = len(index)
                    stack.append(successor)
                    on_stack.add(successor)
                    work.append((successor, iter(sorted(graph.get(successor, ())))))
                    break
                if successor in on_stack:
                    low[node] = min(low[node], index[successor])
            else:
                work.pop()
                if work:
                    low[work[-1][0]] = min(low[work[-1][0]], low[node])
                if low[node] == index[node]:
                    component = []
                    while True:
                        member = stack.pop()
                        on_stack.discard(member)
                        component.append(member)
                        if member == node:
                            break
                    if len(component) > 1:
                        found.append(sorted(component))
    return found


failures = []
edges = collections.defaultdict(list)
for source, targets in files.items():
    for target in targets:
        a, b = folder_of(source), folder_of(target)
        if a and b and a != b:
            edges[(a, b)].append(f"{source} -> {target}")

print("include edges between folders (files including):")
for (a, b), lines in sorted(edges.items(), key=lambda e: (layer_of[e[0][0]], e[0])):
    upward = layer_of[b] >= layer_of[a]
    print(f"  {a} -> {b}: {len(lines)}{'  <- runs back up' if upward else ''}")
    if upward:
        failures.append(f"{a} includes {b}, which is not below it:")
        failures.extend(f"    {line}" for line in sorted(lines))

folder_graph = collections.defaultdict(set)
for a, b in edges:
    folder_graph[a].add(b)
for circle in circles(folder_graph):
    failures.append("folders in a circle: " + " ".join(circle))
for circle in circles(files):
    failures.append("files in a circle: " + " ".join(circle))

units = collections.defaultdict(set)
for source, targets in files.items():
    unit = os.path.splitext(source)[0]
    units[unit].update(os.path.splitext(t)[0] for t in targets if os.path.splitext(t)[0] != unit)
unit_circles = circles(units)
if unit_circles:
    print("circles through a header and its source (not failing):")
    for circle in unit_circles:
        print("  " + " ".join(circle))

if failures:
    print("check-includes:", file=sys.stderr)
    for failure in failures:
        print("  " + failure, file=sys.stderr)
    sys.exit(1)
print(f"check-includes: {len(files)} files, no edge back up and no circle")
PYTHON
