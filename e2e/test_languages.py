"""The language set through the system service reaches the panel: the
display reads it when it starts again, finds the catalogue the build made and
draws the main menu in the language, in the fonts of its script."""

import os

import pytest

from harness import E2EStack
from printersim.stack import default_catalogues

pytestmark = pytest.mark.needs_screens

SYSTEM = ("nl.orvane.system", "/nl/orvane/system")
# The main menu's three buttons in one language of each script family.
MAIN_MENU = {
    "fr": ("IMPRIMER", "MATÉRIAU/HOTCART", "SYSTÈME"),
    "de": ("DRUCKEN", "MATERIAL/HOTCART", "SYSTEM"),
    "ru": ("ПЕЧАТЬ", "МАТЕРИАЛ/HOTCART", "СИСТЕМА"),
    "zh-cn": ("打印", "材料/Hotcart", "系统"),
    "x-test": ("#PRINT#", "#MATERIAL/HOTCART#", "#SYSTEM#"),
}


@pytest.fixture
def translated_stack(tmp_path, request, display_program):
    """The whole stack with the catalogues that the build compiled."""
    catalogues = default_catalogues(os.path.dirname(display_program))
    assert catalogues, "the build made no catalogues"
    stack = E2EStack(tmp_path, display=display_program, catalogues=catalogues,
                     time_scale=request.config.getoption("--time-scale"), boot=False).start()
    yield stack
    stack.stop()


@pytest.mark.parametrize("language", MAIN_MENU)
def test_the_main_menu_comes_back_in_the_language_set_through_the_system_service(translated_stack, language):
    stack = translated_stack
    stack.wait_for_text("PRINT", inverted=False)
    stack.bus.call(*SYSTEM, "setLanguage", "s", [language])
    # The language menu ends the display for the system to start it again;
    # the system's restart stands in for it here.
    since = stack.calls()[-1]["seq"]
    stack.restart_display()
    for text in MAIN_MENU[language]:
        stack.wait_for_text(text, inverted=False, language=language)
    assert stack.calls(member="getLanguage", since=since)
    if "PRINT" not in MAIN_MENU[language][0]:
        assert not stack.find_text("PRINT", inverted=False)
    with open(os.path.join(stack.stack.logs, "display.log"), encoding="utf-8", errors="replace") as log:
        assert f"Selected language: {language}" in log.read()
