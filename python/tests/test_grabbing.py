"""Grabbing through the image callback and the iterator, on the emulated cameras of grab.json."""

import gc
import os
import signal
import sys
import threading
import time
import warnings
import weakref

import numpy as np
import pytest

import orvpylonwrapper3x as orv

WAIT = 10.0  # seconds: far more than any of these grabs takes


def frame_number(array):
    """Every emulated frame carries its number in its first eight bytes."""
    return int.from_bytes(array.reshape(-1)[:8].tobytes(), "little")


def check_test_pattern(array):
    """The moving diagonal of TestImageSelector Off: pixel (y, x) is (x + y + f) mod 256."""
    f = frame_number(array)
    height, width = array.shape
    y, x = np.mgrid[0:height, 0:width]
    expected = ((x + y + f) % 256).astype(np.uint8)
    assert np.array_equal(array.reshape(-1)[8:], expected.reshape(-1)[8:])


class Collector:
    """An image callback that checks and keeps each image, and tells when `count` arrived."""

    def __init__(self, count, on_image=None):
        self.count = count
        self.frames = []
        self.threads = set()
        self.done = threading.Event()
        self.on_image = on_image

    def __call__(self, image):
        self.threads.add(threading.get_ident())
        if image.succeeded:
            check_test_pattern(image.array)
        self.frames.append((image.succeeded, image.error_description, image.copy()))
        if self.on_image:
            self.on_image(image)
        if len(self.frames) >= self.count:
            self.done.set()


def test_a_counted_grab_delivers_views_of_the_test_pattern_on_the_grab_thread(camera):
    cam = camera("grab", "Grab")
    collector = Collector(10)
    cam.on_image = collector
    cam.start_grabbing(10)
    assert collector.done.wait(WAIT)
    numbers = [frame_number(copy) for _, _, copy in collector.frames]
    assert numbers == list(range(numbers[0], numbers[0] + 10))
    assert collector.frames[0][2].shape == (48, 64) and collector.frames[0][2].dtype == np.uint8
    assert threading.get_ident() not in collector.threads
    assert not cam.is_grabbing


def test_the_iterator_hands_out_copies_that_stay_valid(camera):
    cam = camera("grab", "Grab")
    images = list(cam.grab(count=10, timeout=WAIT))
    assert len(images) == 10
    numbers = [frame_number(image.array) for image in images]
    assert numbers == list(range(numbers[0], numbers[0] + 10))
    for image in images:
        assert image.succeeded and image.size == 64 * 48
        check_test_pattern(image.array)
    assert not cam.is_grabbing


def test_iterator_images_keep_their_own_buffers_and_a_slow_consumer_holds_the_grab_back(camera):
    cam = camera("grab", "Grab")
    images = cam.grab(count=40, timeout=WAIT, queue_size=2)
    first = next(images)
    kept, as_it_came = first.array, first.array.copy()
    time.sleep(0.3)  # the queue is full meanwhile: the grab thread waits, no image is dropped
    resumed = time.monotonic_ns()
    rest = list(images)
    numbers = [frame_number(image.array) for image in [first] + rest]
    assert numbers == list(range(numbers[0], numbers[0] + 40))
    # Taken during the wait: the queue's two and the one the grab thread holds back.
    assert sum(image.host_timestamp_ns < resumed for image in rest) <= 3
    # Far more later images than the SDK has buffers, and the iterator's end, left it alone.
    assert np.array_equal(kept, as_it_came)
    check_test_pattern(kept)
    assert not cam.is_grabbing


def test_yuv_images_have_two_bytes_per_pixel(camera):
    cam = camera("grab", "Colour")
    (image,) = cam.grab(count=1, timeout=WAIT)
    assert image.array.shape == (48, 64, 2)


def check_facts(facts, width, height, offsets, pixel_format, pixel_format_value):
    """Each image's facts as set; frame numbers consecutive and both clocks increasing."""
    for f in facts:
        assert (f["width"], f["height"], f["offset_x"], f["offset_y"]) == (width, height, *offsets)
        assert (f["pixel_format"], f["pixel_format_value"]) == (pixel_format, pixel_format_value)
        assert f["camera_tick_frequency"] == 1_000_000_000
        assert f["camera_timestamp_ns"] == f["camera_timestamp"]
    assert [f["image_number"] for f in facts] == list(range(1, len(facts) + 1))
    assert [f["block_id"] for f in facts] == list(range(facts[0]["block_id"], facts[0]["block_id"] + len(facts)))
    for before, after in zip(facts, facts[1:]):
        assert after["camera_timestamp"] > before["camera_timestamp"]
        assert after["host_timestamp_ns"] > before["host_timestamp_ns"]


FACTS = ("width", "height", "offset_x", "offset_y", "pixel_format", "pixel_format_value", "image_number",
         "block_id", "camera_timestamp", "camera_tick_frequency", "camera_timestamp_ns", "host_timestamp_ns")


def test_each_image_tells_what_it_is_in_the_callback_and_from_the_iterator(camera):
    cam = camera("grab", "Grab")
    cam.width.value, cam.height.value, cam.offset_x.value, cam.offset_y.value = 32, 16, 16, 32
    before = time.monotonic_ns()
    kept = []
    collector = Collector(5, on_image=lambda image: kept.append((image, {name: getattr(image, name) for name in FACTS})))
    cam.on_image = collector
    cam.start_grabbing(5)
    assert collector.done.wait(WAIT)
    check_facts([facts for _, facts in kept], 32, 16, (16, 32), "Mono8", 0x01080001)
    assert before < kept[0][1]["host_timestamp_ns"] < time.monotonic_ns()
    with pytest.raises(ValueError):
        kept[0][0].block_id  # the borrowed image was valid only during its callback

    cam.on_image = None
    cam.pixel_format.value = orv.PixelFormat.YUV422Packed
    images = list(cam.grab(count=5, timeout=WAIT))
    check_facts([{name: getattr(image, name) for name in FACTS} for image in images], 32, 16, (16, 32),
                "YUV422Packed", 0x0210001F)
    assert images[0].block_id > kept[-1][1]["block_id"]


def test_failed_images_carry_the_sdk_s_text(camera):
    cam = camera("grab", "Failing")
    collector = Collector(6)
    cam.on_image = collector
    images = list(cam.grab(count=6, timeout=WAIT))
    assert collector.done.wait(WAIT)
    assert [image.succeeded for image in images] == [True, True, False] * 2
    assert images[2].error_description == "Frame incomplete"
    assert [(ok, text) for ok, text, _ in collector.frames][2] == (False, "Frame incomplete")


def test_stop_grabbing_from_inside_the_callback(camera):
    cam = camera("grab", "Grab")
    stopped = threading.Event()

    def stop_at_third(image):
        if frame_number(image.array) - first[0] == 2:
            cam.stop_grabbing()
            stopped.set()

    first = []
    cam.on_image = lambda image: (first or first.append(frame_number(image.array)), stop_at_third(image))
    cam.start_grabbing()
    assert stopped.wait(WAIT)
    cam.stop_grabbing()  # joins the ended grab thread
    assert not cam.is_grabbing


def test_an_exception_in_the_callback_is_reported_and_grabbing_goes_on(camera, monkeypatch):
    reports = []
    monkeypatch.setattr(sys, "unraisablehook", reports.append)
    cam = camera("grab", "Grab")

    def failing(image):
        collector(image)
        raise ValueError("callback failed")

    collector = Collector(5)
    cam.on_image = failing
    cam.start_grabbing(5)
    assert collector.done.wait(WAIT)
    cam.stop_grabbing()
    assert len(collector.frames) == 5
    assert len(reports) == 5
    assert isinstance(reports[0].exc_value, ValueError) and reports[0].exc_traceback is not None


def test_the_image_is_refused_after_its_callback_but_its_kept_views_keep_their_bytes(emulation):
    emulation("grab")
    cam = orv.detect_camera("Grab")
    cam.open()
    kept = []  # (image, what it kept of its array, the same part of its copy)
    earlier_refused = []  # whether each image kept before refuses during a later callback

    def refuses(image):
        try:
            image.size
        except ValueError:
            return True
        return False

    def keep(image):
        earlier_refused.extend(refuses(earlier) for earlier, _, _ in kept)
        if len(kept) < 3:
            kept.append((image, image.array, image.copy()))
        elif len(kept) < 5:
            # A slice alone: the view it was cut from goes with the callback.
            kept.append((image, image.array[1:, 8:], image.copy()[1:, 8:]))

    # Far more images than the SDK has buffers: every buffer nobody kept is filled again.
    collector = Collector(25, on_image=keep)
    cam.on_image = collector
    with warnings.catch_warnings(record=True) as caught:
        warnings.simplefilter("always")
        cam.start_grabbing(25)
        assert collector.done.wait(WAIT)
        cam.stop_grabbing()
        cam.close()
        del cam
        gc.collect()
    assert not [w for w in caught if w.category is RuntimeWarning]
    assert earlier_refused and all(earlier_refused)
    for image, _, _ in kept:
        for member in ("array", "size", "succeeded", "error_description"):
            with pytest.raises(ValueError, match="valid only during the callback"):
                getattr(image, member)
        with pytest.raises(ValueError):
            image.copy()
    # Each kept view still holds its own image, after later images and the camera's end.
    for _, view, _ in kept[:3]:
        check_test_pattern(view)
    for _, part, copy in kept:
        assert np.array_equal(part, copy)
    numbers = [frame_number(view) for _, view, _ in kept[:3]]
    assert numbers == list(range(numbers[0], numbers[0] + 3))


def grab_into(cam, count, on_image):
    """Grabs `count` images into on_image and waits for the last."""
    collector = Collector(count, on_image=on_image)
    cam.on_image = collector
    cam.start_grabbing(count)
    assert collector.done.wait(WAIT)
    cam.stop_grabbing()
    cam.on_image = None


# What a callback may do to its image's array that no later image may see.
ARRAY_CHANGES = {
    "shape": lambda array: setattr(array, "shape", (64, 48)),
    "rank": lambda array: setattr(array, "shape", (48 * 64,)),
    "strides": lambda array: setattr(array, "strides", (0, 1)),
    "dtype": lambda array: setattr(array, "dtype", np.int8),
    "read-only": lambda array: array.setflags(write=False),
}


@pytest.mark.parametrize("change", ARRAY_CHANGES.values(), ids=ARRAY_CHANGES.keys())
def test_every_image_s_array_comes_as_its_format_means_whatever_earlier_callbacks_did(camera, change):
    cam = camera("grab", "Grab")
    seen = []

    def change_every_other(image):
        array = image.array
        seen.append((array.shape, array.strides, array.dtype, array.flags.writeable))
        if len(seen) % 2:
            change(array)

    # Far more images than the SDK has buffers: each buffer comes back many times.
    grab_into(cam, 40, change_every_other)
    assert seen == [((48, 64), (64, 1), np.uint8, True)] * 40


def test_a_view_only_weakly_referenced_goes_with_its_callback(camera):
    cam = camera("grab", "Grab")
    references = []
    grab_into(cam, 25, lambda image: references.append(weakref.ref(image.array)))
    assert [reference() for reference in references] == [None] * 25


def test_images_of_another_size_in_the_same_buffers_get_their_own_shape(camera):
    cam = camera("grab", "Grab")
    shapes = []
    grab_into(cam, 25, lambda image: shapes.append(image.array.shape))
    cam.width.value, cam.height.value = 48, 64  # the same bytes: the SDK keeps its buffers
    grab_into(cam, 25, lambda image: shapes.append(image.array.shape))
    assert shapes == [(48, 64)] * 25 + [(64, 48)] * 25


def test_a_callback_set_after_a_counted_iterator_gets_none_of_its_images(camera):
    cam = camera("grab", "Grab")
    for _ in range(20):  # the iterator's last image may still be on its way through the grab thread
        last = frame_number(list(cam.grab(count=3, timeout=WAIT))[-1].array)
        numbers = []
        grab_into(cam, 3, lambda image: numbers.append(frame_number(image.array)))
        assert len(numbers) == 3 and numbers[0] > last, (last, numbers)


def test_an_image_comes_from_the_camera_only():
    # Made from Python it would have no image behind its members.
    with pytest.raises(TypeError):
        orv.Image.__new__(orv.Image)


def test_removal_ends_grabbing_and_calls_the_removal_callback(camera):
    cam = camera("grab", "Removed")
    removed = threading.Event()
    cam.on_removed = removed.set
    images = list(cam.grab(count=10, timeout=WAIT))
    assert len(images) == 3
    assert removed.wait(WAIT)
    assert cam.is_removed and not cam.is_grabbing


def test_the_iterator_times_out_and_stops_grabbing(camera):
    cam = camera("grab", "Slow")  # the first image at once, then one every 2 s
    images = cam.grab(timeout=0.1)
    next(images)
    with pytest.raises(TimeoutError):
        next(images)
    assert not cam.is_grabbing


def test_keyboard_interrupt_during_the_iterator_stops_grabbing(camera):
    cam = camera("grab", "Slow")
    timer = threading.Timer(0.2, os.kill, (os.getpid(), signal.SIGINT))
    timer.start()
    try:
        with pytest.raises(KeyboardInterrupt):
            for _ in cam.grab(timeout=None):
                pass
    finally:
        timer.cancel()
    assert not cam.is_grabbing


def test_a_camera_dropped_or_closed_while_grabbing_into_python_stops_cleanly(emulation):
    emulation("grab")
    for finish in ("close", "drop", "context"):
        cam = orv.detect_camera("Grab")
        collector = Collector(3)
        cam.on_image = collector
        with cam:
            cam.start_grabbing()
            assert collector.done.wait(WAIT)
            if finish == "close":
                cam.close()
                assert not cam.is_open
            elif finish == "drop":
                del cam
                break
        assert not cam.is_open


@pytest.mark.parametrize("callback, name", [("on_image", "Grab"), ("on_removed", "Removed")])
def test_the_camera_s_last_reference_may_go_inside_its_own_callback(emulation, callback, name):
    emulation("grab")
    holder = {"camera": orv.detect_camera(name)}
    done = threading.Event()

    def drop(*_):
        holder.pop("camera", None)
        done.set()

    setattr(holder["camera"], callback, drop)
    holder["camera"].open()
    holder["camera"].start_grabbing()
    assert done.wait(WAIT)
    # Its destruction finishes on another thread: once the SDK reads a new description, it is gone.
    emulation("no-devices")
    for _ in range(200):
        if orv.detect_camera("") is None:
            break
        threading.Event().wait(0.025)
    else:
        pytest.fail("the camera dropped inside its callback was never destroyed")
