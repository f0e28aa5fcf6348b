"""Each pixel format's array shape and type, and the unpacking of packed formats, on the cameras
of pixels.json: one per format, each showing the horizontal ramp (black at the left, white at
the right) in 64 x 48 pixels."""

import threading

import numpy as np
import pytest

WAIT = 10.0  # seconds

HEIGHT, WIDTH = 48, 64

# The first eight bytes of each frame hold its number: rows from 1 on are the pattern's.
FORMATS = [
    ("Mono8", np.uint8, (HEIGHT, WIDTH)),
    ("Mono10", np.uint16, (HEIGHT, WIDTH)),
    ("Mono12", np.uint16, (HEIGHT, WIDTH)),
    ("Mono16", np.uint16, (HEIGHT, WIDTH)),
    ("Mono10p", np.uint8, (HEIGHT * WIDTH * 10 // 8,)),
    ("Mono12p", np.uint8, (HEIGHT * WIDTH * 12 // 8,)),
    ("Mono10Packed", np.uint8, (HEIGHT * WIDTH * 12 // 8,)),
    ("Mono12Packed", np.uint8, (HEIGHT * WIDTH * 12 // 8,)),
    ("RGB8", np.uint8, (HEIGHT, WIDTH, 3)),
    ("BGR8Packed", np.uint8, (HEIGHT, WIDTH, 3)),
    ("BayerRG8", np.uint8, (HEIGHT, WIDTH)),
    ("BayerGB8", np.uint8, (HEIGHT, WIDTH)),
    ("YUV422Packed", np.uint8, (HEIGHT, WIDTH, 2)),
    ("Mono8Signed", np.uint8, (HEIGHT * WIDTH,)),  # a format the module does not know
]


def grab_one(camera, pixel_format):
    cam = camera("pixels", f"{pixel_format} camera")
    (image,) = cam.grab(count=1, timeout=WAIT)
    return image


def ramp(bits):
    """Row 1 of the ramp in `bits` bits, as the camera computes it from 16 bits."""
    return (np.arange(WIDTH, dtype=np.uint32) * 65535 // (WIDTH - 1)) >> (16 - bits)


@pytest.mark.parametrize("pixel_format, dtype, shape", FORMATS)
def test_each_format_has_its_shape_and_type(camera, pixel_format, dtype, shape):
    image = grab_one(camera, pixel_format)
    assert image.array.dtype == dtype
    assert image.array.shape == shape
    assert image.copy().shape == shape


@pytest.mark.parametrize("pixel_format, bits", [("Mono10", 10), ("Mono12", 12), ("Mono16", 16)])
def test_deep_mono_values_stay_within_their_bit_depth(camera, pixel_format, bits):
    image = grab_one(camera, pixel_format)
    assert np.array_equal(image.array[1], ramp(bits))
    assert image.array.max() <= (1 << bits) - 1
    assert image.unpacked() is image.array


@pytest.mark.parametrize("pixel_format, bits", [("Mono10p", 10), ("Mono12p", 12), ("Mono10Packed", 10),
                                                ("Mono12Packed", 12)])
def test_packed_formats_unpack_to_the_values_of_the_unpacked_ones(camera, pixel_format, bits):
    values = grab_one(camera, pixel_format).unpacked()
    assert values.dtype == np.uint16
    assert values.shape == (HEIGHT, WIDTH)
    expected = np.tile(ramp(bits), (HEIGHT - 1, 1))
    assert np.array_equal(values[1:], expected)


def test_colour_formats_keep_their_channel_order(camera):
    rgb = grab_one(camera, "RGB8").array
    bgr = grab_one(camera, "BGR8Packed").array
    assert np.array_equal(rgb[1:], bgr[1:, :, ::-1])
    assert tuple(rgb[1, -1]) == (255, 255, 255)


def test_unpacked_refuses_an_unknown_format(camera):
    image = grab_one(camera, "Mono8Signed")
    with pytest.raises(ValueError, match=r"Mono8Signed \(0x01080002\)"):
        image.unpacked()


def test_a_borrowed_image_unpacks_in_its_callback(camera):
    cam = camera("pixels", "Mono12p camera")
    seen = []
    done = threading.Event()

    def on_image(image):
        seen.append((image.array.shape, image.unpacked().shape))
        done.set()

    cam.on_image = on_image
    cam.start_grabbing(1)
    assert done.wait(WAIT)
    cam.stop_grabbing()
    assert seen == [((HEIGHT * WIDTH * 12 // 8,), (HEIGHT, WIDTH))]
