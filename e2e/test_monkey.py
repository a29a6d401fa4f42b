"""The short monkey soak: two thousand random knob turns and presses and
printer events against the display (tools/monkey.py; `make soak` runs a
long one). The seed is fixed, so that a failure here is found again with
`tools/monkey.py --seed 17`."""

import os
import subprocess
import sys

REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MONKEY = os.path.join(REPOSITORY, "tools", "monkey.py")


def test_display_survives_two_thousand_random_events(display_program, tmp_path):
    result = subprocess.run([sys.executable, MONKEY, "--display", display_program, "--events", "2000",
                             "--seed", "17", "--folder", str(tmp_path)],
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=270)
    print(result.stdout)
    assert result.returncode == 0, result.stdout
