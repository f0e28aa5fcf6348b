"""The camera library from Python: detect a camera, set its features, grab images as NumPy arrays.

    import orvpylonwrapper3x as orv

    with orv.detect_camera("Line") as cam:          # None when there is no camera
        cam.exposure_time_abs.value = 2000.0
        cam.pixel_format.value = orv.PixelFormat.Mono8
        cam.features["GevSCPSPacketSize"].value = 1500  # any feature by the camera's name
        for image in cam.grab(count=10, timeout=5.0):
            print(image.array.shape, image.array.mean())

Every failure of the library is an OrvError.
"""

from ._errors import OrvError
from ._native import (
    AcquisitionMode,
    AcquisitionModeParameter,
    AutoFunctionAOISelector,
    AutoFunctionAOISelectorParameter,
    AutoFunctionProfile,
    AutoFunctionProfileParameter,
    BalanceWhiteAuto,
    BalanceWhiteAutoParameter,
    BooleanParameter,
    Camera,
    DeviceEntry,
    DeviceInfo,
    ExposureAuto,
    ExposureAutoParameter,
    ExposureMode,
    ExposureModeParameter,
    Feature,
    Features,
    FloatParameter,
    GainAuto,
    GainAutoParameter,
    GrabIterator,
    Image,
    IntegerParameter,
    PixelFormat,
    PixelFormatParameter,
    TriggerActivation,
    TriggerActivationParameter,
    TriggerMode,
    TriggerModeParameter,
    detect_camera,
    detect_camera_by_serial_number,
    detect_camera_ex,
    list_devices,
)

__all__ = [
    "AcquisitionMode",
    "AcquisitionModeParameter",
    "AutoFunctionAOISelector",
    "AutoFunctionAOISelectorParameter",
    "AutoFunctionProfile",
    "AutoFunctionProfileParameter",
    "BalanceWhiteAuto",
    "BalanceWhiteAutoParameter",
    "BooleanParameter",
    "Camera",
    "DeviceEntry",
    "DeviceInfo",
    "ExposureAuto",
    "ExposureAutoParameter",
    "ExposureMode",
    "ExposureModeParameter",
    "Feature",
    "Features",
    "FloatParameter",
    "GainAuto",
    "GainAutoParameter",
    "GrabIterator",
    "Image",
    "IntegerParameter",
    "OrvError",
    "PixelFormat",
    "PixelFormatParameter",
    "TriggerActivation",
    "TriggerActivationParameter",
    "TriggerMode",
    "TriggerModeParameter",
    "detect_camera",
    "detect_camera_by_serial_number",
    "detect_camera_ex",
    "list_devices",
]

# The classes are this package's, wherever they are implemented.
for _name in __all__:
    _member = globals()[_name]
    if isinstance(_member, type):
        _member.__module__ = __name__
del _name, _member
