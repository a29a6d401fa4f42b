"""The language set through the system service reaches the panel: the
display reads it when it starts again, finds the catalogue the build made and
draws the main menu in the language, in the fonts of its script."""

import os

import pytest

from harness import E2EStack
from printersim.stack import default_catalogues
from test_system_menus import choose, open_system_menu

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


# The way to the language menu as each language shows it: the main menu's
# system button, the system menu's first entry, its language entry and the
# language menu's title.
TO_THE_LANGUAGE_MENU = {
    "en": ("SYSTEM", "Network", "Language", "Language selection"),
    "de": ("SYSTEM", "Netzwerk", "Sprache", "Sprachauswahl"),
    "ru": ("СИСТЕМА", "Сеть", "Язык", "Выбор языка"),
    "zh-cn": ("系统", "网络", "语言", "语言选择"),
}
# The language entry's place in the system menu, below "Network".
LANGUAGE_ENTRY = 5
# The language menu in developer mode; the names stay as they are in every language.
LANGUAGE_NAMES = ("TEST", "English", "Chinese (simplified)", "French", "German", "Italian", "Netherlands",
                  "Polish", "Portuguese", "Russian", "Spanish", "Turkish")


def start_translated_stack(folder, request, display_program, **options):
    """The whole stack with the catalogues that the build compiled."""
    catalogues = default_catalogues(os.path.dirname(display_program))
    assert catalogues, "the build made no catalogues"
    return E2EStack(folder, display=display_program, catalogues=catalogues,
                    time_scale=request.config.getoption("--time-scale"), boot=False, **options).start()


@pytest.fixture
def translated_stack(tmp_path, request, display_program):
    stack = start_translated_stack(tmp_path, request, display_program)
    yield stack
    stack.stop()


@pytest.fixture
def developer_stack(tmp_path, request, display_program):
    """The translated stack in developer mode, whose language menu offers the test language."""
    stack = start_translated_stack(tmp_path, request, display_program, developer_mode=True)
    yield stack
    stack.stop()


def display_log(stack):
    with open(os.path.join(stack.stack.logs, "display.log"), encoding="utf-8", errors="replace") as log:
        return log.read()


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
    assert f"Selected language: {language}" in display_log(stack)


def test_each_script_is_chosen_with_the_knob_and_comes_back_on_the_panel(developer_stack):
    """Latin with diacritics, Cyrillic, Chinese and the test language, one
    after the other, each chosen in the language menu of the one before."""
    stack = developer_stack
    shown = "en"
    for language, name in (("de", "German"), ("ru", "Russian"), ("zh-cn", "Chinese (simplified)"),
                           ("x-test", "TEST")):
        system, network, entry, title = TO_THE_LANGUAGE_MENU[shown]
        font = {"language": shown}
        open_system_menu(stack, system, network, **font)
        choose(stack, LANGUAGE_ENTRY, entry, opens=title, **font)
        stack.wait_for_text(LANGUAGE_NAMES[0], inverted=True, **font)
        since = stack.calls()[-1]["seq"]
        starts = stack.stack.display_starts
        choose(stack, LANGUAGE_NAMES.index(name), name, **font)

        assert stack.wait_for_call("setLanguage", since=since)[0]["arguments"] == [language]
        # The display ends with status 0 and the system starts it again.
        stack.wait_until(lambda: stack.stack.display_starts == starts + 1, message="the display starting again")
        for text in MAIN_MENU[language]:
            stack.wait_for_text(text, inverted=False, language=language)
        assert stack.stack.display_exit is None
        assert stack.control.state()["system"]["language"] == language
        assert f"Selected language: {language}" in display_log(stack)
        shown = language
