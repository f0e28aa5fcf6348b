"""Every feature of a camera by name (Camera.features): the mapping, each kind read and written, a command, the errors."""

import pytest

import orvpylonwrapper3x as orv


def test_the_mapping_lists_every_feature_with_what_the_camera_says(camera):
    cam = camera("params", "Params")
    names = list(cam.features)
    assert names == sorted(names) and len(cam.features) == len(names)
    assert "GevSCPSPacketSize" in cam.features and "Root" not in cam.features
    assert "AutoFunctionAOIWidth" not in names  # the description removed it
    packet = cam.features["GevSCPSPacketSize"]
    assert (packet.name, packet.kind, packet.access) == ("GevSCPSPacketSize", "Integer", "RW")
    assert (packet.min, packet.max, packet.increment) == (220, 16404, 4)
    assert (packet.unit, packet.category) == ("B", "TransportLayerControl")
    exposure = cam.features["ExposureTimeAbs"]
    assert (exposure.kind, exposure.unit, exposure.increment) == ("Float", "us", None)
    assert cam.features["PixelFormat"].entries == ["Mono8", "Mono16"]
    user_id = cam.features["DeviceUserID"]
    assert (user_id.kind, user_id.max_length, user_id.min, user_id.entries) == ("String", 64, None, [])
    assert cam.features["GainRaw"].access == "NA"
    assert cam.features["TriggerSoftware"].access == "WO"


@pytest.mark.parametrize(
    "name, value",
    [
        ("GevSCPSPacketSize", 9000),
        ("ExposureTimeAbs", 2000.0),
        ("AcquisitionFrameRateEnable", True),
        ("PixelFormat", "Mono16"),
        ("DeviceUserID", "Params-2"),
    ],
)
def test_each_kind_is_written_and_read_back(camera, name, value):
    feature = camera("params", "Params").features[name]
    before = feature.value
    feature.value = value
    assert feature.value == value and type(feature.value) is type(value)
    feature.value = before  # the emulated camera keeps its name for the process


def test_a_command_executes_and_refusals_are_orverrors(camera):
    cam = camera("params", "Params")
    cam.features["TriggerSoftware"].execute()
    name = cam.features["DeviceUserID"].value
    refusals = [
        (lambda: cam.features["NoSuchFeature"], 0x8043600D, "NoSuchFeature"),
        (lambda: cam.features["Width"].execute(), 0x8043600E, "Command"),
        (lambda: setattr(cam.features["PixelFormat"], "value", "RGB8"), 0x8043600F, "RGB8"),
        (lambda: setattr(cam.features["DeviceUserID"], "value", "x" * 65), 0x80436010, "64"),
        (lambda: setattr(cam.features["GevSCPSPacketSize"], "value", 16408), 0x80430000, "16404"),
        (lambda: setattr(cam.features["SensorWidth"], "value", 640), 0x80430000, "not writable"),
        (lambda: cam.features["GainRaw"].value, 0x80430000, "not readable"),
    ]
    for call, code, text in refusals:
        with pytest.raises(orv.OrvError) as raised:
            call()
        assert raised.value.code == code
        assert text in raised.value.message + raised.value.description
    with pytest.raises(TypeError):
        cam.features["GevSCPSPacketSize"].value = "big"
    assert cam.features["DeviceUserID"].value == name


def test_a_written_name_is_found_by_later_detections(emulation):
    emulation("params")
    cam = orv.detect_camera("Params")
    cam.features["DeviceUserID"].value = "Line-1"
    del cam
    assert [device.user_defined_name for device in orv.list_devices()][0] == "Line-1"
    found = orv.detect_camera("Line")
    assert found.features["DeviceUserID"].value == "Line-1"
