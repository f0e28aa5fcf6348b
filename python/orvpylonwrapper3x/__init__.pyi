"""Type stubs of orvpylonwrapper3x: the camera library from Python."""

import enum
from types import TracebackType
from typing import Callable, Generic, Iterator, List, Optional, Type, TypeVar, Union

import numpy as np
import numpy.typing as npt

class OrvError(Exception):
    """A failure of the camera library; str() reads "error 0x80436008: <text>"."""

    code: int
    """The error code, unsigned 32-bit (0x80430000 for camera and SDK failures)."""
    description: str
    """The text, a message template or a plain text."""
    message: str
    """The description with its arguments filled in; empty when it has none."""
    source: str
    """The location that raised it."""
    arguments: str
    """The list of its arguments as text."""
    def __init__(
        self, code: int, description: str, message: str = ..., source: str = ..., arguments: str = ...
    ) -> None: ...

class IntegerParameter:
    """An integer camera feature."""
    value: int
    """The feature's value; a write is verified by the camera (OrvError when it refuses)."""
    @property
    def min(self) -> int:
        """The smallest value the camera accepts now."""
    @property
    def max(self) -> int:
        """The largest value the camera accepts now."""
    @property
    def inc(self) -> int:
        """The step between accepted values."""
    @property
    def is_implemented(self) -> bool:
        """Whether the camera has the feature."""
    @property
    def is_readable(self) -> bool:
        """Whether the feature can be read now."""
    @property
    def is_writable(self) -> bool:
        """Whether the feature can be written now."""

class FloatParameter:
    """A floating-point camera feature."""
    value: float
    """The feature's value; a write is verified by the camera (OrvError when it refuses)."""
    @property
    def min(self) -> float:
        """The smallest value the camera accepts now."""
    @property
    def max(self) -> float:
        """The largest value the camera accepts now."""
    @property
    def inc(self) -> float:
        """The step between accepted values (0.0 without one)."""
    @property
    def has_inc(self) -> bool:
        """Whether the feature has a step between accepted values."""
    @property
    def is_implemented(self) -> bool:
        """Whether the camera has the feature."""
    @property
    def is_readable(self) -> bool:
        """Whether the feature can be read now."""
    @property
    def is_writable(self) -> bool:
        """Whether the feature can be written now."""

class BooleanParameter:
    """A boolean camera feature."""
    value: bool
    """The feature's value."""
    @property
    def is_implemented(self) -> bool:
        """Whether the camera has the feature."""
    @property
    def is_readable(self) -> bool:
        """Whether the feature can be read now."""
    @property
    def is_writable(self) -> bool:
        """Whether the feature can be written now."""

_E = TypeVar("_E", bound=enum.IntEnum)

class _EnumerationParameter(Generic[_E]):
    """A camera feature whose values are the vocabulary _E (one class per feature below)."""
    @property
    def value(self) -> _E:
        """The feature's value; OrvError for a value the camera family refuses."""
    @value.setter
    def value(self, value: Union[_E, int]) -> None: ...
    @property
    def is_implemented(self) -> bool:
        """Whether the camera has the feature."""
    @property
    def is_readable(self) -> bool:
        """Whether the feature can be read now."""
    @property
    def is_writable(self) -> bool:
        """Whether the feature can be written now."""

class _OfferingEnumerationParameter(_EnumerationParameter[_E]):
    """An enumeration feature that can tell which of its values the camera offers now."""
    def has_value(self, value: Union[_E, int]) -> bool:
        """Whether the camera offers the value now."""
    @property
    def is_settable(self) -> bool:
        """Whether the feature exists and can be written now."""

class TriggerMode(enum.IntEnum):
    """The library's vocabulary of the camera feature TriggerMode."""

    Off = 0
    On = 1

class TriggerModeParameter(_EnumerationParameter[TriggerMode]):
    """The camera feature TriggerMode in the vocabulary TriggerMode."""

class TriggerActivation(enum.IntEnum):
    """The library's vocabulary of the camera feature TriggerActivation."""

    RisingEdge = 0
    FallingEdge = 1
    AnyEdge = 2
    LevelHigh = 3
    LevelLow = 4

class TriggerActivationParameter(_EnumerationParameter[TriggerActivation]):
    """The camera feature TriggerActivation in the vocabulary TriggerActivation."""

class AcquisitionMode(enum.IntEnum):
    """The library's vocabulary of the camera feature AcquisitionMode."""

    SingleFrame = 0
    MultiFrame = 1
    Continuous = 2

class AcquisitionModeParameter(_EnumerationParameter[AcquisitionMode]):
    """The camera feature AcquisitionMode in the vocabulary AcquisitionMode."""

class ExposureMode(enum.IntEnum):
    """The library's vocabulary of the camera feature ExposureMode."""

    Off = 0
    Timed = 1
    TriggerWidth = 2
    TriggerControlled = 3

class ExposureModeParameter(_EnumerationParameter[ExposureMode]):
    """The camera feature ExposureMode in the vocabulary ExposureMode."""

class ExposureAuto(enum.IntEnum):
    """The library's vocabulary of the camera feature ExposureAuto."""

    Off = 0
    Once = 1
    Continuous = 2

class ExposureAutoParameter(_OfferingEnumerationParameter[ExposureAuto]):
    """The camera feature ExposureAuto in the vocabulary ExposureAuto."""

class GainAuto(enum.IntEnum):
    """The library's vocabulary of the camera feature GainAuto."""

    Off = 0
    Once = 1
    Continuous = 2

class GainAutoParameter(_OfferingEnumerationParameter[GainAuto]):
    """The camera feature GainAuto in the vocabulary GainAuto."""

class AutoFunctionProfile(enum.IntEnum):
    """The library's vocabulary of the camera feature AutoFunctionProfile."""

    GainMinimum = 0
    ExposureMinimum = 1

class AutoFunctionProfileParameter(_OfferingEnumerationParameter[AutoFunctionProfile]):
    """The camera feature AutoFunctionProfile in the vocabulary AutoFunctionProfile."""

class AutoFunctionAOISelector(enum.IntEnum):
    """The library's vocabulary of the camera feature AutoFunctionAOISelector."""

    AOI1 = 0
    AOI2 = 1
    AOI3 = 2
    AOI4 = 3
    AOI5 = 4
    AOI6 = 5
    AOI7 = 6
    AOI8 = 7

class AutoFunctionAOISelectorParameter(_EnumerationParameter[AutoFunctionAOISelector]):
    """The camera feature AutoFunctionAOISelector in the vocabulary AutoFunctionAOISelector."""

class PixelFormat(enum.IntEnum):
    """The library's vocabulary of the camera feature PixelFormat."""

    Mono8 = 0
    YUV422Packed = 1

class PixelFormatParameter(_OfferingEnumerationParameter[PixelFormat]):
    """The camera feature PixelFormat in the vocabulary PixelFormat."""

class BalanceWhiteAuto(enum.IntEnum):
    """The library's vocabulary of the camera feature BalanceWhiteAuto."""

    Off = 0
    Once = 1
    Continuous = 2

class BalanceWhiteAutoParameter(_OfferingEnumerationParameter[BalanceWhiteAuto]):
    """The camera feature BalanceWhiteAuto in the vocabulary BalanceWhiteAuto."""

class Image:
    """One grabbed image.

    In the image callback it is borrowed from the SDK: ``array`` is a view of the SDK's buffer
    without a copy, and every member raises ValueError after the callback. A view kept past
    the callback (or a slice of it) stays valid with its own image's bytes: the SDK grabs on
    into a fresh buffer, and the kept one stays allocated until the last view of it goes, even
    after the camera is closed and deleted. From Camera.grab() it keeps its own buffer in the
    same way, without a copy, and stays valid.
    """
    @property
    def array(self) -> Union[npt.NDArray[np.uint8], npt.NDArray[np.uint16]]:
        """The shape and type the pixel format means.

        uint8 (height, width) for 8-bit mono and Bayer formats, uint16 (height, width) for
        Mono10, Mono12, Mono14 and Mono16, uint8 (height, width, 3) for RGB8 and BGR8, uint8
        (height, width, 2) for YUV422Packed; the bytes in one uint8 dimension for packed formats
        (see unpacked()) and formats the module does not know.
        """
    def unpacked(self) -> Union[npt.NDArray[np.uint8], npt.NDArray[np.uint16]]:
        """A packed mono format's values as a new uint16 (height, width) array.

        Mono10p, Mono12p, Mono10Packed, Mono12Packed; the array itself for a format that is not
        packed. ValueError for a format the module does not know.
        """
    def copy(self) -> Union[npt.NDArray[np.uint8], npt.NDArray[np.uint16]]:
        """A copy of the array that stays valid."""
    @property
    def succeeded(self) -> bool:
        """Whether the image was grabbed without error."""
    @property
    def error_description(self) -> str:
        """The SDK's text for a failed image (empty otherwise)."""
    @property
    def size(self) -> int:
        """The image's size in bytes."""
    @property
    def width(self) -> int:
        """The image's width in pixels."""
    @property
    def height(self) -> int:
        """The image's height in pixels."""
    @property
    def offset_x(self) -> int:
        """The image's left edge on the sensor, in pixels."""
    @property
    def offset_y(self) -> int:
        """The image's top edge on the sensor, in pixels."""
    @property
    def pixel_format(self) -> str:
        """The pixel format's GenICam name, e.g. 'Mono8'; empty when the camera names none."""
    @property
    def pixel_format_value(self) -> int:
        """The pixel format's GenICam (PFNC) number, e.g. 0x01080001 for Mono8."""
    @property
    def image_number(self) -> int:
        """1 for the first image after start_grabbing."""
    @property
    def block_id(self) -> int:
        """The camera's number of the frame."""
    @property
    def camera_timestamp(self) -> int:
        """The camera's clock, in its ticks."""
    @property
    def camera_tick_frequency(self) -> int:
        """The camera's clock ticks per second; 0 when the camera does not say."""
    @property
    def camera_timestamp_ns(self) -> Optional[int]:
        """The camera's clock in nanoseconds; None when its tick frequency is unknown."""
    @property
    def host_timestamp_ns(self) -> int:
        """The host's arrival time: nanoseconds of its monotonic clock (time.monotonic_ns)."""

class DeviceEntry:
    """One attached device, as list_devices() found it."""
    @property
    def device_class(self) -> str:
        """"BaslerGigE" or "Basler1394"."""
    @property
    def user_defined_name(self) -> str:
        """The name detect_camera() compares."""
    @property
    def model_name(self) -> str:
        """The device's model name."""
    @property
    def serial_number(self) -> str:
        """The device's serial number, as detect_camera_by_serial_number() takes it."""
    @property
    def friendly_name(self) -> str:
        """The device's display name."""
    @property
    def ip_address(self) -> str:
        """The IPv4 address of a GigE Vision device, else empty."""
    @property
    def mac_address(self) -> str:
        """The MAC address of a GigE Vision device, else empty."""

class DeviceInfo:
    """The camera's device information."""
    @property
    def model_name(self) -> str:
        """The camera's model name."""
    @property
    def friendly_name(self) -> str:
        """The camera's display name."""

class Feature:
    """One feature of the camera by its name; each attribute asks the camera."""
    @property
    def name(self) -> str:
        """The feature's name, as the camera gives it."""
    @property
    def kind(self) -> str:
        """"Integer", "Float", "Boolean", "Enumeration", "String" or "Command"."""
    @property
    def access(self) -> str:
        """"RW", "RO", "WO", "NA" (present, not available now) or "NI" (not implemented)."""
    @property
    def value(self) -> Union[int, float, bool, str]:
        """The value: int, float, bool, the entry's name (enumerations) or str."""
    @value.setter
    def value(self, value: Union[int, float, bool, str]) -> None: ...
    @property
    def min(self) -> Optional[Union[int, float]]:
        """The smallest value of an integer or float; None for other kinds."""
    @property
    def max(self) -> Optional[Union[int, float]]:
        """The largest value of an integer or float; None for other kinds."""
    @property
    def increment(self) -> Optional[Union[int, float]]:
        """The step of an integer, or of a float that has one; None otherwise."""
    @property
    def entries(self) -> List[str]:
        """An enumeration's entry names in the camera's order; empty for other kinds."""
    @property
    def max_length(self) -> Optional[int]:
        """The longest value of a string in bytes; None for other kinds."""
    @property
    def unit(self) -> str:
        """The unit the camera gives an integer or float ("us"); empty when none."""
    @property
    def category(self) -> str:
        """The category that shows the feature; empty when none does."""
    def execute(self) -> None:
        """Runs a command (TriggerSoftware); OrvError for other kinds."""

class Features:
    """Every feature of the camera by name: a read-only mapping of names to Feature objects."""
    def __getitem__(self, name: str) -> Feature:
        """The feature; OrvError when the camera has none."""
    def __iter__(self) -> Iterator[str]:
        """The names, sorted."""
    def __len__(self) -> int:
        """The number of features."""
    def __contains__(self, name: object) -> bool:
        """Whether the camera has the feature."""
    def keys(self) -> List[str]:
        """The names, sorted."""

class GrabIterator(Iterator[Image]):
    """Images of Camera.grab(), each keeping its own buffer."""
    def __iter__(self) -> "GrabIterator": ...
    def __next__(self) -> Image:
        """The next image; TimeoutError when none comes within the timeout."""
    def close(self) -> None:
        """Ends the iteration and stops grabbing if it still runs."""

class Camera:
    """A camera found by detect_camera() or detect_camera_ex(); a context manager that opens and closes it."""
    def open(self) -> None:
        """Opens the camera."""
    def close(self) -> None:
        """Closes the camera; grabbing stops first."""
    @property
    def is_open(self) -> bool:
        """Whether the camera is open."""
    @property
    def is_removed(self) -> bool:
        """Whether the device was removed."""
    @property
    def device_info(self) -> DeviceInfo:
        """The camera's device information."""
    @property
    def features(self) -> Features:
        """Every feature of the camera by the camera's name: features["GevSCPSPacketSize"].value."""
    def __enter__(self) -> "Camera":
        """Opens the camera unless it is open."""
    def __exit__(
        self,
        exc_type: Optional[Type[BaseException]],
        exc: Optional[BaseException],
        traceback: Optional[TracebackType],
    ) -> None:
        """Stops grabbing and closes the camera."""
    def start_grabbing(self, count: Optional[int] = None) -> None:
        """Starts grabbing, `count` images or until stop_grabbing(); images go to on_image."""
    def stop_grabbing(self) -> None:
        """Stops grabbing (also from inside the image callback)."""
    @property
    def is_grabbing(self) -> bool:
        """Whether the camera is grabbing."""
    on_image: Optional[Callable[[Image], object]]
    """The image callback, called on the SDK's grab thread with the GIL taken."""
    on_removed: Optional[Callable[[], object]]
    """The removal callback, called on an SDK thread when the device is removed."""
    def grab(self, count: Optional[int] = None, timeout: Optional[float] = 5.0, queue_size: int = 16) -> GrabIterator:
        """Starts grabbing and iterates over images that keep their own buffers; `timeout` is the wait for each image in seconds."""
    def apply_camera_interface_settings(self, packet_size: int, inter_packet_delay: int) -> None:
        """GigE cameras: the stream channel's packet size and inter-packet delay."""
    def remove_factory_limit_gain(self, remove: bool) -> None:
        """GigE cameras: lifts (True) or restores (False) the factory limits of the gain range."""
    @property
    def sensor_width(self) -> IntegerParameter:
        """The camera feature SensorWidth."""
    @property
    def sensor_height(self) -> IntegerParameter:
        """The camera feature SensorHeight."""
    @property
    def width_max(self) -> IntegerParameter:
        """The camera feature WidthMax."""
    @property
    def height_max(self) -> IntegerParameter:
        """The camera feature HeightMax."""
    @property
    def offset_x(self) -> IntegerParameter:
        """The camera feature OffsetX."""
    @property
    def offset_y(self) -> IntegerParameter:
        """The camera feature OffsetY."""
    @property
    def width(self) -> IntegerParameter:
        """The camera feature Width."""
    @property
    def height(self) -> IntegerParameter:
        """The camera feature Height."""
    @property
    def auto_function_aoi_width(self) -> IntegerParameter:
        """The camera feature AutoFunctionAOIWidth."""
    @property
    def auto_function_aoi_height(self) -> IntegerParameter:
        """The camera feature AutoFunctionAOIHeight."""
    @property
    def auto_function_aoi_offset_x(self) -> IntegerParameter:
        """The camera feature AutoFunctionAOIOffsetX."""
    @property
    def auto_function_aoi_offset_y(self) -> IntegerParameter:
        """The camera feature AutoFunctionAOIOffsetY."""
    @property
    def binning_horizontal(self) -> IntegerParameter:
        """The camera feature BinningHorizontal."""
    @property
    def binning_vertical(self) -> IntegerParameter:
        """The camera feature BinningVertical."""
    @property
    def exposure_time_raw(self) -> IntegerParameter:
        """The camera feature ExposureTimeRaw."""
    @property
    def gain_raw(self) -> IntegerParameter:
        """The camera feature GainRaw."""
    @property
    def black_level_raw(self) -> IntegerParameter:
        """The camera feature BlackLevelRaw."""
    @property
    def auto_gain_raw_lower_limit(self) -> IntegerParameter:
        """The camera feature AutoGainRawLowerLimit."""
    @property
    def auto_gain_raw_upper_limit(self) -> IntegerParameter:
        """The camera feature AutoGainRawUpperLimit."""
    @property
    def resulting_frame_rate_abs(self) -> FloatParameter:
        """The camera feature ResultingFrameRateAbs."""
    @property
    def acquisition_frame_rate_abs(self) -> FloatParameter:
        """The camera feature AcquisitionFrameRateAbs."""
    @property
    def acquisition_frame_rate_enable(self) -> BooleanParameter:
        """The camera feature AcquisitionFrameRateEnable."""
    @property
    def exposure_time_abs(self) -> FloatParameter:
        """The camera feature ExposureTimeAbs."""
    @property
    def exposure_time_base_abs(self) -> FloatParameter:
        """The camera feature ExposureTimeBaseAbs."""
    @property
    def auto_exposure_time_abs_lower_limit(self) -> FloatParameter:
        """The camera feature AutoExposureTimeAbsLowerLimit."""
    @property
    def auto_exposure_time_abs_upper_limit(self) -> FloatParameter:
        """The camera feature AutoExposureTimeAbsUpperLimit."""
    @property
    def test_image(self) -> IntegerParameter:
        """The camera feature TestImageSelector (0 = off, n = Testimage n)."""
    @property
    def max_test_image(self) -> IntegerParameter:
        """The camera feature the highest test image number (a constant)."""
    @property
    def trigger_modes(self) -> TriggerModeParameter:
        """The camera feature TriggerMode."""
    @property
    def acquisition_mode(self) -> AcquisitionModeParameter:
        """The camera feature AcquisitionMode."""
    @property
    def trigger_activation(self) -> TriggerActivationParameter:
        """The camera feature TriggerActivation."""
    @property
    def auto_function_aoi_selector(self) -> AutoFunctionAOISelectorParameter:
        """The camera feature AutoFunctionAOISelector."""
    @property
    def exposure_mode(self) -> ExposureModeParameter:
        """The camera feature ExposureMode."""
    @property
    def auto_function_profile(self) -> AutoFunctionProfileParameter:
        """The camera feature AutoFunctionProfile."""
    @property
    def exposure_auto(self) -> ExposureAutoParameter:
        """The camera feature ExposureAuto."""
    @property
    def gain_auto(self) -> GainAutoParameter:
        """The camera feature GainAuto."""
    @property
    def pixel_format(self) -> PixelFormatParameter:
        """The camera feature PixelFormat."""
    @property
    def balance_white_auto(self) -> BalanceWhiteAutoParameter:
        """The camera feature BalanceWhiteAuto."""

def detect_camera(name: str) -> Optional[Camera]:
    """A GigE camera whose name begins with `name`, else the first GigE camera, else the first IEEE 1394 camera."""

def detect_camera_ex(name: str, main: str, aux: str) -> Optional[Camera]:
    """The main and auxiliary camera rules; OrvError 0x80436008 or 0x80436009 for the configuration errors."""

def detect_camera_by_serial_number(serial_number: str) -> Optional[Camera]:
    """The camera with exactly this serial number; None when no device has it (never another camera)."""

def list_devices() -> List[DeviceEntry]:
    """Every attached device in the SDK's order (an empty list when there is none)."""
