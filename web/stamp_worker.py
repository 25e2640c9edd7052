#!/usr/bin/env python3
"""Writes the page's service worker with the build's version: a hash of every file it caches.

  stamp_worker.py --template web/service-worker.js --site <site folder>

The version changes whenever any of the files does, so the browser sees a new worker (its bytes
differ) and the worker's cache name is new; an unchanged build keeps its version and its cache.
"""
import argparse
import hashlib
import json
import os
import sys

# Everything the page loads; the worker caches these and nothing else.
FILES = [
    "tarvolin.html", "tarvolin.js", "tarvolin.wasm", "tarvolin.data",
    "tarvolin.svg", "manifest.webmanifest", "phone.js", "phone.css",
    "icon-192.png", "icon-512.png", "icon-maskable-512.png", "apple-touch-icon.png",
]
WORKER = "service-worker.js"


def build_version(site, template):
    digest = hashlib.sha256()
    for name in FILES:
        path = os.path.join(site, name)
        if not os.path.isfile(path):
            sys.exit(f"stamp_worker: {path} is missing")
        digest.update(name.encode() + b"\0")
        with open(path, "rb") as f:
            digest.update(hashlib.sha256(f.read()).digest())
    digest.update(template.encode())
    return digest.hexdigest()[:16]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--template", required=True)
    parser.add_argument("--site", required=True)
    args = parser.parse_args()
    with open(args.template, encoding="utf-8") as f:
        template = f.read()
    for placeholder in ('"@TARVOLIN_VERSION@"', '"@TARVOLIN_FILES@"'):
        if template.count(placeholder) != 1:
            sys.exit(f"stamp_worker: {args.template} must hold {placeholder} once")
    version = build_version(args.site, template)
    worker = (template.replace('"@TARVOLIN_VERSION@"', json.dumps(version))
                      .replace('"@TARVOLIN_FILES@"', json.dumps(FILES)))
    target = os.path.join(args.site, WORKER)
    with open(target + ".tmp", "w", encoding="utf-8") as f:
        f.write(worker)
    os.replace(target + ".tmp", target)
    print(f"stamp_worker: {target} serves build {version}")


if __name__ == "__main__":
    main()
