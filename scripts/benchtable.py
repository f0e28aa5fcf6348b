#!/usr/bin/env python3
"""One Markdown table from the JSON reports of the benchmark programs.

Usage: benchtable.py REPORT.json...   (each file the --benchmark_format=json output of one program,
named after it). A row per benchmark (the median when the program ran repetitions), then the
ratio rows of the speed targets.
"""
import json
import operator
import os
import sys

# (label, program, numerator, denominator, measure, comparison, target): measure "rate" divides
# items per second, "time" the wall time, "cpu" the CPU time per operation, "process_cpu"
# the CPU time of the whole process per image, and "median_latency" the median start latency
# over the steady-state wall time per image. The emulated camera's targets (0.9 of the memcpy
# rate, ahead of Aravis's fake camera given the same fill) hold at both sizes; a restart's
# first image comes within two frame times at both sizes, the first image after Open within
# three at full HD.
RATIOS = [
    ("wrapper callback / SDK handler, 640x480", "wrapper_grab_bench",
     "Mono8_640x480/EventBridgeCallback", "Mono8_640x480/SdkImageHandler", "rate", ">=", 0.98),
    ("wrapper callback / SDK handler, 1920x1080", "wrapper_grab_bench",
     "Mono8_1920x1080/EventBridgeCallback", "Mono8_1920x1080/SdkImageHandler", "rate", ">=", 0.98),
    ("emulated camera (SDK handler) / memcpy, 640x480", "wrapper_grab_bench",
     "Mono8_640x480/SdkImageHandler", "Mono8_640x480/Memcpy", "rate", ">=", 0.90),
    ("emulated camera (SDK handler) / memcpy, 1920x1080", "wrapper_grab_bench",
     "Mono8_1920x1080/SdkImageHandler", "Mono8_1920x1080/Memcpy", "rate", ">=", 0.90),
    ("emulated camera (runtime interface) / memcpy, 640x480", "sdk_grab_bench",
     "EmulatedCameraGrab/Mono8_640x480", "MemcpyFrame/Mono8_640x480", "rate", ">=", 0.90),
    ("emulated camera (runtime interface) / memcpy, 1920x1080", "sdk_grab_bench",
     "EmulatedCameraGrab/Mono8_1920x1080", "MemcpyFrame/Mono8_1920x1080", "rate", ">=", 0.90),
    ("emulated camera / Aravis fake camera with the same fill, 640x480", "sdk_grab_bench",
     "EmulatedCameraGrab/Mono8_640x480", "AravisFakeCameraFill/Mono8_640x480", "rate", ">=", 1.00),
    ("emulated camera / Aravis fake camera with the same fill, 1920x1080", "sdk_grab_bench",
     "EmulatedCameraGrab/Mono8_1920x1080", "AravisFakeCameraFill/Mono8_1920x1080", "rate", ">=", 1.00),
    ("Python callback / C++ callback, 640x480", "python_grab_bench",
     "Mono8_640x480/PythonCallback", "Mono8_640x480/CppCallback", "rate", ">=", 0.95),
    ("Python grab iterator / C++ callback, 640x480", "python_grab_bench",
     "Mono8_640x480/PythonGrabIterator", "Mono8_640x480/CppCallback", "rate", ">=", 0.90),
    ("start latency / steady-state frame time, 640x480", "sdk_grab_bench",
     "StartLatency/Mono8_640x480", "EmulatedCameraGrab/Mono8_640x480", "median_latency", "<=", 2.00),
    ("start latency / steady-state frame time, 1920x1080", "sdk_grab_bench",
     "StartLatency/Mono8_1920x1080", "EmulatedCameraGrab/Mono8_1920x1080", "median_latency", "<=", 2.00),
    ("first image after Open / steady-state frame time, 640x480", "sdk_grab_bench",
     "StartLatency/AfterOpen_Mono8_640x480", "EmulatedCameraGrab/Mono8_640x480", "median_latency", None, None),
    ("first image after Open / steady-state frame time, 1920x1080", "sdk_grab_bench",
     "StartLatency/AfterOpen_Mono8_1920x1080", "EmulatedCameraGrab/Mono8_1920x1080", "median_latency", "<=", 3.00),
    ("GigE Vision SDK / direct Aravis client, frames/s, 640x480", "gige_grab_bench",
     "Mono8_640x480/GigEVisionSdk", "Mono8_640x480/DirectAravis", "rate", ">=", 1.00),
    ("GigE Vision SDK / direct Aravis client, frames/s, 1920x1080", "gige_grab_bench",
     "Mono8_1920x1080/GigEVisionSdk", "Mono8_1920x1080/DirectAravis", "rate", ">=", 1.00),
    ("GigE Vision SDK / direct Aravis client, process CPU per frame, 640x480", "gige_grab_bench",
     "Mono8_640x480/GigEVisionSdk", "Mono8_640x480/DirectAravis", "process_cpu", "<=", 1.10),
    ("GigE Vision SDK / direct Aravis client, process CPU per frame, 1920x1080", "gige_grab_bench",
     "Mono8_1920x1080/GigEVisionSdk", "Mono8_1920x1080/DirectAravis", "process_cpu", "<=", 1.10),
    ("served camera at a 1 Gbit/s link: our runtime / direct Aravis client, frames/s", "served_grab_bench",
     "Link1g/Mono8_1920x1080/GigEVisionSdk", "Link1g/Mono8_1920x1080/AravisClient", "rate", ">=", 0.98),
    ("served camera at a 1 Gbit/s link: our runtime / direct Aravis client, receiver CPU per frame",
     "served_grab_bench", "Link1g/Mono8_1920x1080/GigEVisionSdk", "Link1g/Mono8_1920x1080/AravisClient",
     "process_cpu", "<=", 1.00),
    ("served camera uncapped: our runtime / direct Aravis client, frames/s", "served_grab_bench",
     "Uncapped/Mono8_1920x1080/GigEVisionSdk", "Uncapped/Mono8_1920x1080/AravisClient", "rate", None, None),
    ("served camera uncapped: our runtime / direct Aravis client, receiver CPU per frame", "served_grab_bench",
     "Uncapped/Mono8_1920x1080/GigEVisionSdk", "Uncapped/Mono8_1920x1080/AravisClient", "process_cpu", "<=", 1.00),
    ("served camera uncapped, 9000-byte packets: our runtime / direct Aravis client, frames/s", "served_grab_bench",
     "UncappedJumbo/Mono8_1920x1080/GigEVisionSdk", "UncappedJumbo/Mono8_1920x1080/AravisClient", "rate", None,
     None),
    ("parameter object / SDK member, time per read", "wrapper_feature_bench",
     "BM_WidthReadThroughIntegerWrapper", "BM_WidthReadOnTheSdkMember", "time", "<=", 1.10),
    ("cached string lookup, CPU per call on 8 threads / 1 thread", "stringresource_bench",
     "BM_LoadStringResourceCached/threads:8", "BM_LoadStringResourceCached/threads:1", "cpu", "<=", 1.00),
]

# (label, program, benchmark, limit in nanoseconds of wall time per operation).
LIMITS = [
    ("GigE Vision detection of one camera by address", "gige_grab_bench", "Detection/ByAddress", 50e6),
    ("detection among 100 emulated devices", "detect_bench",
     "BM_DetectCamera_SdkKeptInitialisedByACamera/devices:100", 100e3),
]

# (label, program, benchmark, counter, comparison, target): a figure of one row against its
# target ("items_per_second" the frames/s; the core shares of served_grab_bench are CPU time
# over wall time, 1.0 one whole core). A gigabit link carries 57 frames/s of 1920x1080 Mono8.
FIGURES = [
    ("served camera at a 1 Gbit/s link, frames/s", "served_grab_bench",
     "Link1g/Mono8_1920x1080/GigEVisionSdk", "items_per_second", ">=", 56.0),
    ("served camera at a 1 Gbit/s link, its share of a core", "served_grab_bench",
     "Link1g/Mono8_1920x1080/GigEVisionSdk", "camera_core_share", "<=", 0.25),
    ("served camera uncapped, frames/s (8 x 57)", "served_grab_bench",
     "Uncapped/Mono8_1920x1080/AravisClient", "items_per_second", ">=", 456.0),
    ("served camera uncapped, its share of a core", "served_grab_bench",
     "Uncapped/Mono8_1920x1080/AravisClient", "camera_core_share", None, None),
    ("served camera uncapped with 9000-byte packets, frames/s (8 x 57)", "served_grab_bench",
     "UncappedJumbo/Mono8_1920x1080/AravisClient", "items_per_second", ">=", 456.0),
    ("our receiver at a 1 Gbit/s link, share of a core", "served_grab_bench",
     "Link1g/Mono8_1920x1080/GigEVisionSdk", "receiver_core_share", None, None),
    ("direct Aravis client at a 1 Gbit/s link, share of a core", "served_grab_bench",
     "Link1g/Mono8_1920x1080/AravisClient", "receiver_core_share", None, None),
    ("direct Aravis client without packet socket at a 1 Gbit/s link, share of a core", "served_grab_bench",
     "Link1g/Mono8_1920x1080/AravisClientNoPacketSocket", "receiver_core_share", None, None),
]

COMPARISONS = {">=": operator.ge, "<=": operator.le}
TO_NANOSECONDS = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}


def load(path):
    """The runs of one report by name: a failed run, else the median of the repetitions, else the run."""
    with open(path, encoding="utf-8") as report:
        benchmarks = json.load(report)["benchmarks"]
    runs = {}
    for run in benchmarks:
        name = run["run_name"].removesuffix("/real_time").removesuffix("/manual_time")
        if run.get("error_occurred"):
            runs[name] = run
        elif run["run_type"] == "aggregate":
            if run["aggregate_name"] == "median" and not runs.get(name, {}).get("error_occurred"):
                runs[name] = run
        else:
            runs.setdefault(name, run)
    # In the program's own order, whatever order the repetitions ran in.
    return dict(sorted(runs.items(), key=lambda item: (item[1]["family_index"], item[1]["per_family_instance_index"])))


def nanoseconds(run, key):
    return run[key] * TO_NANOSECONDS[run["time_unit"]]


def duration(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3g} {unit}"
    return f"{ns:.3g} ns"


def scaled(value, unit):
    for prefix, scale in (("G", 1e9), ("M", 1e6), ("k", 1e3)):
        if value >= scale:
            return f"{value / scale:.3g} {prefix}{unit}"
    return f"{value:.3g} {unit}"


def throughput(run):
    parts = []
    if "items_per_second" in run:
        parts.append(scaled(run["items_per_second"], "images/s"))
    if "bytes_per_second" in run:
        parts.append(f"{run['bytes_per_second'] / 2**30:.3g} GiB/s")
    return ", ".join(parts)


def benchmark_row(program, name, run):
    if run.get("error_occurred"):
        return [program, name, "error: " + run.get("error_message", ""), "", "", "", ""]
    allocations = run.get("allocs_per_image")
    median = run.get("median_latency_ns")
    # Grab rows: the CPU time of every thread of the process per image, not the main thread's.
    process_cpu = run.get("process_cpu_ns_per_image")
    cpu = duration(nanoseconds(run, "cpu_time")) if process_cpu is None else duration(process_cpu) + " (process)"
    time = duration(nanoseconds(run, "real_time"))
    if median is not None:
        time += f" (median {duration(median)})"
    return [program, name, time, cpu, throughput(run),
            "" if allocations is None else f"{allocations:.3g}", ""]


def measure(run, kind):
    if kind == "rate":
        return run["items_per_second"]
    if kind == "process_cpu":
        return run["process_cpu_ns_per_image"]
    if kind == "median_latency":
        return run.get("median_latency_ns", nanoseconds(run, "real_time"))
    return nanoseconds(run, "cpu_time" if kind == "cpu" else "real_time")


def ratio_row(reports, label, program, numerator, denominator, kind, comparison, target):
    runs = reports.get(program, {})
    pair = [runs.get(numerator), runs.get(denominator)]
    if any(run is None or run.get("error_occurred") for run in pair):
        text = "not measured"
    else:
        ratio = measure(pair[0], kind) / measure(pair[1], kind)
        text = f"{ratio:.1%}"
        if comparison:
            verdict = "met" if COMPARISONS[comparison](ratio, target) else "MISSED"
            text += f" (target {comparison} {target:.0%}: {verdict})"
    return [program, "ratio: " + label, "", "", "", "", text]


def limit_row(reports, label, program, name, limit):
    run = reports.get(program, {}).get(name)
    if run is None or run.get("error_occurred"):
        text = "not measured"
    else:
        met = nanoseconds(run, "real_time") < limit
        text = f"{duration(nanoseconds(run, 'real_time'))} (target < {duration(limit)}: {'met' if met else 'MISSED'})"
    return [program, "limit: " + label, "", "", "", "", text]


def figure_row(reports, label, program, name, counter, comparison, target):
    run = reports.get(program, {}).get(name)
    if run is None or run.get("error_occurred") or counter not in run:
        text = "not measured"
    else:
        text = f"{run[counter]:.3g}"
        if comparison:
            verdict = "met" if COMPARISONS[comparison](run[counter], target) else "MISSED"
            text += f" (target {comparison} {target:.3g}: {verdict})"
    return [program, "figure: " + label, "", "", "", "", text]


def main(paths):
    if not paths:
        sys.exit(__doc__)
    reports = {os.path.splitext(os.path.basename(path))[0]: load(path) for path in paths}
    header = ["Program", "Benchmark", "Time/op", "CPU/op", "Throughput", "Allocs/image", "Ratio"]
    rows = [benchmark_row(program, name, run) for program, runs in reports.items() for name, run in runs.items()]
    rows += [ratio_row(reports, *ratio) for ratio in RATIOS]
    rows += [limit_row(reports, *limit) for limit in LIMITS]
    rows += [figure_row(reports, *figure) for figure in FIGURES]
    print("| " + " | ".join(header) + " |")
    print("|" + "|".join("---" for _ in header) + "|")
    for row in rows:
        print("| " + " | ".join(cell.replace("|", "\\|") for cell in row) + " |")
    # A benchmark that failed fails the run; a missed target is only reported (machines differ).
    return 1 if any(run.get("error_occurred") for runs in reports.values() for run in runs.values()) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
