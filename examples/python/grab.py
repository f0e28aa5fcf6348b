#!/usr/bin/env python3
"""Grab ten images from a camera and save the first as PNG.

    ORV_CAMERA_EMULATION=default examples/python/grab.py [camera-name-prefix] [first.png]
"""

import sys

from PIL import Image as PngImage

import orvpylonwrapper3x as orv


def main(name="", output="first.png"):
    cam = orv.detect_camera(name)
    if cam is None:
        print("No camera found.", file=sys.stderr)
        return 3
    with cam:
        cam.pixel_format.value = orv.PixelFormat.Mono8
        print(f"Camera: {cam.device_info.friendly_name} ({cam.device_info.model_name}), "
              f"{cam.width.value}x{cam.height.value}")
        images = list(cam.grab(count=10, timeout=5.0))
    failed = sum(not image.succeeded for image in images)
    print(f"Grabbed {len(images)} images ({failed} failed)")
    PngImage.fromarray(images[0].array).save(output)
    print(f"Saved {output}")
    return 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:3]))
