"""Feature reads and writes through the parameter objects, their errors, the vocabularies."""

import gc

import pytest

import orvpylonwrapper3x as orv


def test_values_read_and_write_through_the_camera(camera):
    cam = camera("params", "Params")
    assert (cam.width.value, cam.width.min, cam.width.max, cam.width.inc) == (640, 16, 1280, 16)
    cam.width.value = 320
    assert cam.width.value == 320
    cam.exposure_time_abs.value = 2000.0
    assert cam.exposure_time_abs.value == 2000.0
    assert isinstance(cam.exposure_time_abs.has_inc, bool)
    cam.acquisition_frame_rate_enable.value = True
    assert cam.acquisition_frame_rate_enable.value is True
    cam.test_image.value = 3
    assert cam.test_image.value == 3
    assert (cam.max_test_image.value, cam.test_image.max) == (5, 5)


def test_a_refused_write_is_an_orverror_with_the_sdk_s_text_and_the_location(camera):
    cam = camera("params", "Params")
    with pytest.raises(orv.OrvError) as raised:
        cam.width.value = 100000
    error = raised.value
    assert error.code == 0x80430000
    assert "1280" in error.description
    assert "IntegerWrapperImplementation::PutValue" in error.source
    assert str(error) == "error 0x80430000: " + error.description
    assert cam.width.value == 640


def test_access_tests_follow_the_feature(camera):
    cam = camera("params", "Params")
    gain, aoi = cam.gain_raw, cam.auto_function_aoi_width
    assert (gain.is_implemented, gain.is_readable, gain.is_writable) == (True, False, False)
    assert (aoi.is_implemented, aoi.is_readable, aoi.is_writable) == (False, False, False)
    with pytest.raises(orv.OrvError) as raised:
        aoi.value
    assert "IntegerWrapperImplementation::GetValue" in raised.value.source


def test_a_parameter_object_keeps_its_camera_alive(emulation):
    emulation("params")
    width = orv.detect_camera("Params").width
    gc.collect()
    assert width.value == 640
    assert repr(width) == "<IntegerParameter Width>"


ENUM_CASES = [
    # attribute, value written, value read back (an IntEnum member) or the refusal's text
    ("pixel_format", orv.PixelFormat.Mono8, orv.PixelFormat.Mono8),
    ("acquisition_mode", orv.AcquisitionMode.Continuous, orv.AcquisitionMode.Continuous),
    ("acquisition_mode", orv.AcquisitionMode.MultiFrame, "AcquisitionMode_MultiFrame is not supported by Basler GigE"),
    ("exposure_mode", orv.ExposureMode.Off, "is not supported by Basler GigE"),
    ("exposure_mode", 7, "unknown case"),
    ("trigger_activation", orv.TriggerActivation.LevelHigh, orv.TriggerActivation.LevelHigh),
    ("trigger_modes", 1, orv.TriggerMode.On),  # a plain number is taken as the vocabulary's
]


@pytest.mark.parametrize("attribute,written,expected", ENUM_CASES)
def test_enumerations_speak_the_library_s_vocabularies(camera, attribute, written, expected):
    cam = camera("params", "Params")
    parameter = getattr(cam, attribute)
    if isinstance(expected, str):
        before = parameter.value
        with pytest.raises(orv.OrvError) as raised:
            parameter.value = written
        assert raised.value.description == expected and raised.value.code == 0x80430000
        assert parameter.value == before
    else:
        parameter.value = written
        value = parameter.value
        assert value == expected and type(value) is type(expected)


def test_enumerations_refuse_other_vocabularies_and_report_unknown_entries(camera):
    cam = camera("params", "Params")
    with pytest.raises(TypeError):
        cam.pixel_format.value = orv.GainAuto.Once
    assert cam.pixel_format.has_value(orv.PixelFormat.Mono8)
    assert not cam.pixel_format.has_value(orv.PixelFormat.YUV422Packed)  # a mono camera
    assert cam.pixel_format.is_settable
    mono16 = camera("params", "Mono16 Camera")
    with pytest.raises(orv.OrvError, match="unknown case"):
        mono16.pixel_format.value


def test_every_vocabulary_is_an_intenum_of_the_library_s_numbers():
    assert [(m.name, int(m)) for m in orv.PixelFormat] == [("Mono8", 0), ("YUV422Packed", 1)]
    assert [int(m) for m in orv.AutoFunctionAOISelector] == list(range(8))
    assert orv.AcquisitionMode.Continuous == 2 and orv.ExposureMode.TriggerControlled == 3


def test_the_gige_interface_settings_are_written_and_do_nothing_on_1394(camera):
    gige = camera("params", "Params")
    gige.apply_camera_interface_settings(packet_size=1500, inter_packet_delay=0)
    gige.remove_factory_limit_gain(True)
    firewire = camera("params", "Firewire")
    firewire.apply_camera_interface_settings(-1, -1)
    firewire.remove_factory_limit_gain(False)
