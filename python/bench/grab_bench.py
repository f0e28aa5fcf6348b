#!/usr/bin/env python3
"""Images per second that reach a Python image callback and the grab iterator beside a C++ callback
in the same process.

All count the images of the unpaced 640x480 Mono8 camera of bench/sdk_grab_bench.json; the
Python callback and the loop over the iterator touch the last byte of each image through its
NumPy view, as the C++ callback does through the buffer. Repetitions rotate the order of the
three; the medians go out as a Google Benchmark JSON report, so that scripts/benchtable.py puts
them into its table.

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


def iterator_rate(orv, seconds, warmup=0.2):
    cam = orv.detect_camera(CAMERA)
    last = 0
    counted = 0
    with cam:
        started = time.perf_counter()
        start = None
        for image in cam.grab(timeout=5.0):
            last = image.array[-1, -1]
            counted += 1
            now = time.perf_counter()
            if start is None:
                if now - started >= warmup:
                    before, start = counted, now
            elif now - start >= seconds:
                break
    return counted - before, now - start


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
    measures = {
        "CppCallback": lambda: orvbench_native.count_images(CAMERA, seconds),
        "PythonCallback": lambda: python_rate(orv, seconds),
        "PythonGrabIterator": lambda: iterator_rate(orv, seconds),
    }
    rates = {name: [] for name in measures}
    cpu = {name: [] for name in measures}
    names = list(measures)
    for repetition in range(repetitions):
        for name in names[repetition % len(names):] + names[:repetition % len(names)]:
            # CPU of the whole process (grab thread included) per image, over the whole grab
            cpu_before, wall_before = time.process_time(), time.perf_counter()
            images, elapsed = measures[name]()
            rates[name].append(images / elapsed)
            all_images = images / elapsed * (time.perf_counter() - wall_before)
            cpu[name].append((time.process_time() - cpu_before) / all_images)
    native = statistics.median(rates["CppCallback"])
    print(", ".join(f"{name} {statistics.median(rates[name]):.0f} images/s "
                    f"({statistics.median(rates[name]) / native:.1%})" for name in names), file=sys.stderr)
    report = {"benchmarks": [run("Mono8_640x480/" + name, index, rates[name], cpu[name])
                             for index, name in enumerate(names)]}
    json.dump(report, sys.stdout, indent=1)


if __name__ == "__main__":
    main(*sys.argv[1:3])
