#!/usr/bin/env python3
"""Images per second that reach a Python image callback beside a C++ callback in the same process.

Both count the images of the unpaced 640x480 Mono8 camera of bench/sdk_grab_bench.json; the
Python callback touches the last byte of each image through its NumPy view (no copy), as the
C++ one does through the buffer. Repetitions alternate the two; the medians go out as a
Google Benchmark JSON report, so that scripts/benchtable.py puts them into its table.

Usage: grab_bench.py SECONDS REPETITIONS   (PYTHONPATH: the module's and orvbench_native's folders)
"""

import json
import os
import statistics
import sys
import threading
import time

CAMERA = "Bench VGA"


def python_rate(orv, seconds, warmup=0.2):
    cam = orv.detect_camera(CAMERA)
    counted = [0]
    last = [0]

    def on_image(image):
        last[0] = image.array[-1, -1]
        counted[0] += 1

    cam.on_image = on_image
    with cam:
        cam.start_grabbing()
        time.sleep(warmup)
        before, start = counted[0], time.perf_counter()
        time.sleep(seconds)
        images, elapsed = counted[0] - before, time.perf_counter() - start
        cam.stop_grabbing()
    return images, elapsed


def run(name, index, rates, cpu_per_image):
    median = statistics.median(rates)
    return {
        "name": name + "_median", "run_name": name, "run_type": "aggregate", "aggregate_name": "median",
        "family_index": index, "per_family_instance_index": 0, "repetitions": len(rates), "threads": 1,
        "iterations": 1, "real_time": 1e9 / median, "cpu_time": 1e9 * statistics.median(cpu_per_image), "time_unit": "ns",
        "items_per_second": median, "bytes_per_second": median * 640 * 480,
    }


def main(seconds="0.5", repetitions="5"):
    here = os.path.dirname(os.path.abspath(__file__))
    os.environ["ORV_CAMERA_EMULATION"] = os.path.join(here, "..", "..", "bench", "sdk_grab_bench.json")
    import orvbench_native
    import orvpylonwrapper3x as orv

    seconds, repetitions = float(seconds), int(repetitions)
    native, python = [], []
    cpu = {"native": [], "python": []}
    for repetition in range(repetitions):
        order = [("native", native), ("python", python)]
        for kind, rates in order if repetition % 2 == 0 else reversed(order):
            # CPU of the whole process (grab thread included) per image, over the whole grab
            cpu_before, wall_before = time.process_time(), time.perf_counter()
            if kind == "native":
                images, elapsed = orvbench_native.count_images(CAMERA, seconds)
            else:
                images, elapsed = python_rate(orv, seconds)
            rates.append(images / elapsed)
            all_images = images / elapsed * (time.perf_counter() - wall_before)
            cpu[kind].append((time.process_time() - cpu_before) / all_images)
    print(f"C++ callback {statistics.median(native):.0f} images/s, Python callback {statistics.median(python):.0f} "
          f"images/s: {statistics.median(python) / statistics.median(native):.1%}", file=sys.stderr)
    report = {"benchmarks": [run("Mono8_640x480/CppCallback", 0, native, cpu["native"]),
                             run("Mono8_640x480/PythonCallback", 1, python, cpu["python"])]}
    json.dump(report, sys.stdout, indent=1)


if __name__ == "__main__":
    main(*sys.argv[1:3])
