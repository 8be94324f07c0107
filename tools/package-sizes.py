#!/usr/bin/env python3
"""The installed size of each package set of the Makefile, as the README gives it.

For `make run`'s packages, then `make test`'s besides, then `make web`'s besides: how many
packages each set brings and the sum of their Installed-Size, over the dependencies
(Pre-Depends and Depends, no recommended packages, as the Makefile installs them) above
Debian's required packages. Read from the packages installed on this machine (dpkg-query),
so every package of the sets must be installed: run it after `make test`.
"""
import os
import re
import subprocess
import sys

FIELDS = "${Package}\t${db:Status-Abbrev}\t${Installed-Size}\t${Priority}\t${Essential}\t${Pre-Depends}, ${Depends}\t${Provides}\n"


def installed():
    out = subprocess.run(["dpkg-query", "-W", "-f", FIELDS], capture_output=True, text=True, check=True).stdout
    packages, provided = {}, {}
    for line in out.splitlines():
        name, status, size, priority, essential, depends, provides = line.split("\t")
        if not status.startswith("ii"):
            continue
        packages[name] = (int(size or 0), priority == "required" or essential == "yes", depends)
        for virtual in provides.split(","):
            virtual = virtual.strip().split(" ")[0]
            if virtual:
                provided.setdefault(virtual, []).append(name)
    return packages, provided


def closure(roots, packages, provided):
    seen, todo = set(), list(roots)
    while todo:
        name = todo.pop()
        if name in seen or name not in packages:
            continue
        seen.add(name)
        for dependency in packages[name][2].split(","):
            for alternative in dependency.split("|"):
                wanted = re.split(r"[ :(]", alternative.strip())[0]
                chosen = wanted if wanted in packages else (provided.get(wanted) or [None])[0]
                if chosen:
                    todo.append(chosen)
                    break
    return seen


def make_variable(name, source):
    out = subprocess.run(["make", "-s", "-p", "-n", "-C", source, "clean"], capture_output=True, text=True).stdout
    match = re.search(rf"^{name} :?= (.*)$", out, re.M)
    return match.group(1).split() if match else []


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
    packages, provided = installed()
    counted = closure([n for n, p in packages.items() if p[1]], packages, provided)
    for target, variable in (("make run", "RUN_PACKAGES"), ("make test, besides", "TEST_PACKAGES"),
                             ("make web, besides", "WEB_PACKAGES")):
        wanted = make_variable(variable, source)
        missing = [p for p in wanted if p not in packages]
        brought = closure(wanted, packages, provided) - counted
        counted |= brought
        size = sum(packages[p][0] for p in brought) / 1024
        note = f" (not installed here: {' '.join(missing)})" if missing else ""
        print(f"{target}: {len(brought)} packages, {size:.0f} MiB{note}")


main()
