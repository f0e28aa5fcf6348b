"""1000 grab cycles through the callback and the iterator leave object counts and memory flat."""

import gc
import threading

import orvpylonwrapper3x as orv


def resident_kib():
    with open("/proc/self/status", encoding="ascii") as status:
        return next(int(line.split()[1]) for line in status if line.startswith("VmRSS:"))


def under_address_sanitizer():
    with open("/proc/self/maps", encoding="ascii", errors="replace") as maps:
        return "libasan" in maps.read()


def grab_cycle(cam):
    arrived = threading.Event()
    kept = []

    def on_image(image):
        kept.append(image.copy())
        arrived.set()

    cam.on_image = on_image
    cam.start_grabbing(1)
    assert arrived.wait(10.0)
    cam.stop_grabbing()
    cam.on_image = None
    (image,) = cam.grab(count=1, timeout=10.0)
    assert image.array.shape == kept[0].shape


def test_grab_cycles_leak_neither_objects_nor_memory(camera):
    cam = camera("grab", "Grab")
    for _ in range(100):  # past the allocators' warm-up
        grab_cycle(cam)
    gc.collect()
    objects, memory = len(gc.get_objects()), resident_kib()
    for _ in range(1000):
        grab_cycle(cam)
    gc.collect()
    assert len(gc.get_objects()) - objects < 50
    # The sanitizer keeps freed memory in quarantine, so there the resident size says nothing.
    if not under_address_sanitizer():
        assert resident_kib() - memory < 2048
