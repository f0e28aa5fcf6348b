"""What the module's tests share: a settings store of their own, the emulated cameras by description."""

import gc
import os
import pathlib
import tempfile

import pytest

# Before the library first reads it.
os.environ["ORV_REGISTRY_ROOT"] = tempfile.mkdtemp(prefix="orv-python-registry-")

import orvpylonwrapper3x as orv  # noqa: E402

FIXTURES = pathlib.Path(__file__).parent / "fixtures"


@pytest.fixture
def emulation(monkeypatch):
    """use(name): the emulated cameras of fixtures/<name>.json ("default" for the built-in ones).

    The description is read when the SDK is initialised, that is at the first detection while
    no camera is alive: each test lets its cameras go at its end.
    """

    def use(name):
        value = name if name == "default" else str(FIXTURES / f"{name}.json")
        monkeypatch.setenv("ORV_CAMERA_EMULATION", value)

    yield use
    gc.collect()


@pytest.fixture
def camera(emulation):
    """open(description, name): an opened camera of that description, closed at the end."""
    cameras = []

    def open_camera(description, name):
        emulation(description)
        cam = orv.detect_camera(name)
        assert cam is not None, name
        cam.open()
        cameras.append(cam)
        return cam

    yield open_camera
    for cam in cameras:
        cam.close()
    cameras.clear()
