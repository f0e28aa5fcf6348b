"""The README's Python example runs as it stands, on the built-in emulated GigE camera."""

import pathlib
import re
import subprocess
import sys

README = pathlib.Path(__file__).resolve().parents[2] / "README.md"


def readme_example():
    section = README.read_text(encoding="utf-8").split("\n## Python\n", 1)[1]
    return re.search(r"```python\n(.*?)```", section, re.S).group(1)


def test_the_readme_example_grabs_both_ways(emulation):
    emulation("default")
    code = readme_example()
    assert 'detect_camera("Line")' in code
    code = code.replace('detect_camera("Line")', 'detect_camera("Emulated GigE")')

    # A process of its own: the example initialises and ends the SDK as an application does.
    result = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=120)
    assert result.returncode == 0, result.stderr
    lines = result.stdout.splitlines()
    assert lines[:10] == ["(1024, 1280) True"] * 10, result.stdout
    assert len(lines) == 20, result.stdout
    for mean in lines[10:]:
        assert 0.0 <= float(mean) <= 255.0, mean
