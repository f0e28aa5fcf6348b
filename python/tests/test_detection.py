"""Detection through the module: the name rules, the two configuration errors as OrvError, texts."""

import pytest

import orvpylonwrapper3x as orv

DETECT_CASES = [
    # description, requested name, friendly name of the camera found (None: no camera)
    ("detect-names", "Line", "Line Camera 2"),  # prefix, case-sensitive
    ("detect-names", "line", "line camera"),
    ("detect-names", "", "Other"),  # empty: the first GigE camera
    ("detect-names", "Nothing", "Other"),
    ("detect-names", "Side", "Side 1394"),  # a 1394 name: the GigE family refuses, the first 1394
    ("detect-1394-only", "Any", "Only 1394"),
    ("no-devices", "Any", None),
]


@pytest.mark.parametrize("description,name,found", DETECT_CASES)
def test_detect_camera_follows_the_name_rules(emulation, description, name, found):
    emulation(description)
    cam = orv.detect_camera(name)
    if found is None:
        assert cam is None
    else:
        assert isinstance(cam, orv.Camera)
        assert cam.device_info.friendly_name.startswith(found + " (")


EX_CASES = [
    # description, (name, main, aux), friendly name found, None, or the error code
    ("detect-names", ("LINE CAMERA 2", "Main", "Aux"), "Line Camera 2"),  # case ignored
    ("detect-names", ("Main", "Main", "Aux"), "Side 1394"),  # main request: the 1394 camera first
    ("detect-names", ("Missing", "Main", "Aux"), None),
    ("no-devices", ("Main", "Main", "Aux"), None),
    ("one-aux", ("Main", "Main", "aux"), 0x80436009),
    ("one-aux", ("Aux", "Main", "Other"), None),
]


@pytest.mark.parametrize("description,names,expected", EX_CASES)
def test_detect_camera_ex_follows_the_main_and_auxiliary_rules(emulation, description, names, expected):
    emulation(description)
    if isinstance(expected, int):
        with pytest.raises(orv.OrvError) as raised:
            orv.detect_camera_ex(*names)
        assert raised.value.code == expected
        return
    cam = orv.detect_camera_ex(*names)
    if expected is None:
        assert cam is None
    else:
        assert cam.device_info.friendly_name.startswith(expected + " (")


def test_a_configuration_error_carries_the_library_s_texts(emulation):
    emulation("two-gige")  # two devices, none named: a main request fails with 0x6008
    with pytest.raises(orv.OrvError) as raised:
        orv.detect_camera_ex("Main", "Main", "Aux")
    error = raised.value
    assert error.code == 0x80436008
    assert error.description.startswith("Unable to detect a digital camera.\n\n")
    assert error.message == ""
    assert error.arguments == ""
    assert "DetectCameraOrvVideoBCAM" in error.source
    assert str(error) == "error 0x80436008: " + error.description
    assert isinstance(error, Exception)


def test_device_texts_come_back_as_the_characters_of_the_camera(emulation):
    emulation("detect-names")
    cam = orv.detect_camera("Line Camera 2")
    # One byte per UTF-16 code unit of the camera's text: U+00E9 survives as itself.
    assert cam.device_info.model_name == "Kamera \u00e9"


def test_list_devices_gives_every_device_with_its_texts(emulation):
    emulation("detect-names")
    devices = orv.list_devices()
    assert [(d.device_class, d.user_defined_name, d.serial_number) for d in devices] == [
        ("BaslerGigE", "Other", "61000001"),
        ("BaslerGigE", "line camera", "61000002"),
        ("BaslerGigE", "Line Camera 2", "61000003"),
        ("Basler1394", "Side 1394", "61000004"),
    ]
    assert devices[2].model_name == "Kamera \u00e9"
    assert devices[2].friendly_name.startswith("Line Camera 2 (")
    assert "61000003" in repr(devices[2])
    emulation("no-devices")
    assert orv.list_devices() == []


SERIAL_CASES = [
    # serial number asked for, friendly name of the camera found (None: no camera)
    ("61000003", "Line Camera 2"),
    ("61000004", "Side 1394"),  # the IEEE 1394 family
    ("6100000", None),  # a prefix finds nothing
    ("99999999", None),  # no fallback to another camera
]


@pytest.mark.parametrize("serial,found", SERIAL_CASES)
def test_detect_camera_by_serial_number_takes_that_camera_or_none(emulation, serial, found):
    emulation("detect-names")
    cam = orv.detect_camera_by_serial_number(serial)
    if found is None:
        assert cam is None
    else:
        assert cam.device_info.friendly_name.startswith(found + " (")


def test_detect_camera_by_an_empty_serial_number_is_an_error(emulation):
    emulation("detect-names")
    with pytest.raises(orv.OrvError):
        orv.detect_camera_by_serial_number("")
