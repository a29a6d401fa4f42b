"""The translation work flow: the template check, the test language, the
placeholder check of the catalogues and the fit check (the program's own
fonts and layout, through the translation-fit tool that the build made)."""

import contextlib
import io
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

import polib

TOOLS = os.path.join(os.path.dirname(__file__), "..", "..", "tools")
sys.path.insert(0, TOOLS)
import translations  # noqa: E402

FIT_TOOL = os.environ.get("TRANSLATION_FIT")
BUILD_DIR = os.environ.get("DISPLAY_BUILD_DIR")

HEADER = textwrap.dedent("""\
    msgid ""
    msgstr ""
    "Content-Type: text/plain; charset=UTF-8\\n"
    "Plural-Forms: nplurals=2; plural=(n != 1);\\n"

    """)


def quiet(function, *arguments):
    """Runs a command of the tool; returns its status and what it printed."""
    output = io.StringIO()
    with contextlib.redirect_stdout(output):
        status = function(*arguments)
    return status, output.getvalue()


class Folder(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.addCleanup(self.folder.cleanup)

    def path(self, name):
        return os.path.join(self.folder.name, name)

    def write(self, name, text):
        with open(self.path(name), "w", encoding="utf-8") as file:
            file.write(text)
        return self.path(name)


class TestLanguageTest(Folder):
    def test_every_line_of_every_page_is_marked_and_the_structure_kept(self):
        cases = [
            ("PRINT", "#PRINT#"),
            ("Slot {number}: {material}", "#Slot {number}: {material}#"),
            ("One\nTwo", "#One#\n#Two#"),
            ("Page one#pb#Page two", "#Page one##pb##Page two#"),
            ("Ends with a page break#pb#", "#Ends with a page break##pb#"),
            ("\nLeading and trailing\n", "\n#Leading and trailing#\n"),
            ("Go to ", "#Go to #"),
        ]
        for source, expected in cases:
            with self.subTest(source=source):
                self.assertEqual(translations.test_text(source), expected)
                self.assertEqual(translations.structure_faults(source, expected), [])

    def test_the_test_language_translates_every_text_and_msgfmt_accepts_it(self):
        template = self.write("template.pot", textwrap.dedent("""\
            msgid ""
            msgstr ""
            "Project-Id-Version: tavir-display\\n"
            "Content-Type: text/plain; charset=CHARSET\\n"

            #: src/A.cpp:1
            msgctxt "@action:button"
            msgid "CONTINUE"
            msgstr ""

            #: src/A.cpp:2
            msgctxt "@info"
            msgid "First page {name}#pb#Second\\nline"
            msgstr ""

            #: src/A.cpp:3
            msgctxt "@info"
            msgid "One file"
            msgid_plural "{count} files"
            msgstr[0] ""
            msgstr[1] ""
            """))
        output = self.path("x-test.po")
        self.assertEqual(translations.test_language(template, output), 0)
        catalogue = polib.pofile(output)
        self.assertEqual(catalogue.metadata["Language"], "x-test")
        self.assertEqual(catalogue.find("CONTINUE", msgctxt="@action:button").msgstr, "#CONTINUE#")
        self.assertEqual(catalogue.find("First page {name}#pb#Second\nline", msgctxt="@info").msgstr,
                         "#First page {name}##pb##Second#\n#line#")
        self.assertEqual(catalogue.find("One file", msgctxt="@info").msgstr_plural,
                         {0: "#One file#", 1: "#{count} files#"})
        status, printed = quiet(translations.compile_catalogue, output, self.path("x-test.mo"))
        self.assertEqual((status, printed), (0, ""))
        self.assertTrue(os.path.exists(self.path("x-test.mo")))


class PlaceholderCheckTest(Folder):
    def test_faults_of_a_translation(self):
        cases = [
            ("Slot {number}", "Steckplatz {number}", []),
            ("Slot {number}", "Steckplatz", ["lacks {number}"]),
            ("Slot {number}", "Steckplatz {nummer}", ["lacks {number}", "adds {nummer}"]),
            ("Slot", "Steckplatz {number}", ["adds {number}"]),
            # A value may stand once where the source repeats it.
            ("{a} and {a}", "{a}", []),
            ("One#pb#Two", "Eins Zwei", ["has 0 page breaks where the source has 1"]),
            ("One\nTwo", "Eins Zwei", ["has 0 line ends where the source has 1"]),
            ("One", "Eins\nZwei", ["has 1 line ends where the source has 0"]),
            # A backslash makes a brace plain text, as in the program.
            ("Plain \\{brace}", "Plain \\{brace}", []),
        ]
        for source, translation, faults in cases:
            with self.subTest(source=source, translation=translation):
                self.assertEqual(translations.structure_faults(source, translation), faults)

    def test_a_faulty_catalogue_is_not_compiled_and_the_faults_name_its_lines(self):
        catalogue = self.write("de.po", HEADER + textwrap.dedent("""\
            msgctxt "@info"
            msgid "Slot {number} is empty."
            msgstr "Steckplatz {nummer} ist leer."

            msgctxt "@info"
            msgid "Fine {x}"
            msgstr "Gut {x}"

            #, fuzzy
            msgctxt "@info"
            msgid "Guessed {x}"
            msgstr "Geraten"

            msgctxt "@info"
            msgid "Open"
            msgstr ""

            msgctxt "@info"
            msgid "One file"
            msgid_plural "{count} files"
            msgstr[0] "Eine Datei"
            msgstr[1] "Dateien"
            """))
        output = self.path("de.mo")
        self.write("de.mo", "stale")
        status, printed = quiet(translations.compile_catalogue, catalogue, output)
        self.assertEqual(status, 1)
        self.assertFalse(os.path.exists(output))
        lines = printed.splitlines()
        self.assertIn(f"{catalogue}:6: @info 'Slot {{number}} is empty.': the translation "
                      "'Steckplatz {nummer} ist leer.' lacks {number}", lines)
        self.assertIn(f"{catalogue}:6: @info 'Slot {{number}} is empty.': the translation "
                      "'Steckplatz {nummer} ist leer.' adds {nummer}", lines)
        self.assertIn(f"{catalogue}:23: @info 'One file': the translation 'Dateien' lacks {{count}}", lines)
        # Fuzzy and untranslated texts never reach the panel.
        self.assertNotIn("Guessed", printed)
        self.assertEqual(lines[-1], f"3 fault(s) in {catalogue}: a translation keeps every placeholder, "
                                    "page break (#pb#) and line end of its source.")

    def test_every_catalogue_of_the_repository_is_sound(self):
        for catalogue in translations.catalogues() + [translations.TEMPLATE]:
            with self.subTest(catalogue=os.path.basename(catalogue)):
                self.assertEqual(translations.check_placeholders(catalogue), [])


class TemplateCheckTest(Folder):
    def template_copy(self, change=None):
        catalogue = polib.pofile(translations.TEMPLATE)
        if change:
            change(catalogue)
        path = self.path("template.pot")
        catalogue.save(path)
        return path

    def test_the_repository_template_holds_every_text_of_the_code(self):
        status, printed = quiet(translations.check_template)
        self.assertEqual(status, 0, printed)

    def test_moved_lines_do_not_count(self):
        def move(catalogue):
            for entry in catalogue:
                entry.occurrences = [(file, str(int(line) + 40)) for file, line in entry.occurrences]
        status, printed = quiet(translations.check_template, self.template_copy(move))
        self.assertEqual(status, 0, printed)

    def test_a_forgotten_text_is_named_with_its_place_and_the_command_that_refreshes(self):
        def forget(catalogue):
            catalogue.remove(catalogue.find("PRINT", msgctxt="@item:inmenu icon"))
            catalogue.append(polib.POEntry(msgctxt="@info", msgid="Gone from the code"))
        status, printed = quiet(translations.check_template, self.template_copy(forget))
        self.assertEqual(status, 1)
        self.assertIn("1 text(s) of the code missing from it:", printed)
        self.assertRegex(printed, r"src/Menus/MainMenu\.cpp:\d+: @item:inmenu icon 'PRINT'")
        self.assertIn("1 text(s) in it that the code no longer has:\n    @info 'Gone from the code'", printed)
        self.assertTrue(printed.rstrip().endswith("Run `make pot` to refresh it, and commit it with the code."))

    def test_the_same_text_under_another_context_is_another_text(self):
        def recontext(catalogue):
            catalogue.find("PRINT", msgctxt="@item:inmenu icon").msgctxt = "@action:button"
        status, printed = quiet(translations.check_template, self.template_copy(recontext))
        self.assertEqual(status, 1)
        self.assertIn("@item:inmenu icon 'PRINT'", printed)
        self.assertIn("@action:button 'PRINT'", printed)

    def test_extracting_again_leaves_a_current_template_untouched(self):
        path = self.path("template.pot")
        self.assertEqual(quiet(translations.extract, path)[0], 0)
        with open(path, encoding="utf-8") as file:
            aged = file.read().replace("POT-Creation-Date: ", "POT-Creation-Date: 1999-01-01 00:00+0000 was ")
        self.write("template.pot", aged)
        status, printed = quiet(translations.extract, path)
        self.assertEqual((status, printed.strip()), (0, f"{os.path.relpath(path)} is up to date."))
        with open(path, encoding="utf-8") as file:
            self.assertEqual(file.read(), aged)


@unittest.skipUnless(FIT_TOOL, "TRANSLATION_FIT names the built translation-fit tool")
class FitCheckTest(Folder):
    def fit(self, language, entries, *options):
        """Compiles a catalogue of (context, source, translation) and runs the fit check on it."""
        body = "".join(f"msgctxt {context!r}\nmsgid {source!r}\nmsgstr {translation!r}\n\n"
                       .replace("'", '"') for context, source, translation in entries)
        catalogue = self.write(f"{language}.po", HEADER + body)
        compiled = self.path(f"{language}.mo")
        subprocess.run(["msgfmt", "--check", "-o", compiled, catalogue], check=True)
        result = subprocess.run([FIT_TOOL, *options, language, compiled], capture_output=True, text=True)
        return result.returncode, result.stdout

    def test_texts_that_fit_their_place(self):
        status, printed = self.fit("de", [
            ("@action:button", "CONTINUE", "WEITER"),
            ("@action:button short", "ABORT", "ABBRECHEN"),
            # Lists, status lines and main menu buttons scroll a long text.
            ("@item:inmenu", "Network", "Netzwerkeinstellungen und Verbindungen aller Art"),
            ("@info:tooltip days", "d", "Tage und noch mehr Tage und noch mehr Tage"),
            ("@item:inmenu icon", "MATERIAL/HOTCART", "MATERIAL/HOTCART UND NOCH VIEL MEHR"),
            # Info texts wrap; a placeholder counts as a short value.
            ("@info", "Slot {display_hotend_nr} is empty.",
             "Der Steckplatz {display_hotend_nr} im Druckkopf ist leer, bitte setzen Sie ein Hotcart ein."),
            ("@action:button short", "Slot {display_hotend_nr}", "PLATZ {display_hotend_nr}"),
            ("@info:status", "New value", "Neuer Wert:"),
            # A value page's description takes two lines.
            ("@title:window", "Set fan speed", "Drehzahl des Lüfters einstellen"),
        ])
        self.assertEqual((status, printed), (0, "de: all 9 translated texts fit.\n"))

    def test_texts_that_do_not_fit_are_listed_and_fail(self):
        status, printed = self.fit("de", [
            ("@action:button short", "ABORT", "ABBRECHEN SOFORT"),
            ("@action:button", "CONTINUE", "WEITER\nMACHEN"),
            ("@title:menu", "SYSTEM", "SYSTEMEINSTELLUNGEN DES DRUCKERS"),
            ("@info", "Slot", "Druckkopfsteckplatzkalibrierungsvorgang"),
            # The fault screen shows this one on a half button.
            ("@action:button", "CALIBRATE", "KALIBRIEREN JETZT"),
            # The value page lines values up after the untranslated caption.
            ("@info:status", "Current value", "Aktueller Wert"),
            ("@info:nowhere", "Text", "Text"),
            ("@title:window", "Set temperature", "Temperatur des Hotcarts im Steckplatz des Druckkopfs einstellen"),
        ])
        self.assertEqual(status, 1)
        lines = printed.splitlines()
        self.assertEqual(lines[0], "de: 8 fault(s) in 8 translated texts:")
        self.assertIn('  @action:button short "ABORT" -> "ABBRECHEN SOFORT": "ABBRECHEN SOFORT" is 96 px wide; '
                      "the half button has 60 px", lines)
        self.assertIn('  @action:button "CONTINUE" -> "WEITER\nMACHEN": "WEITER\nMACHEN" has 2 lines; '
                      "the full-width button shows one", printed)
        self.assertIn('"SYSTEMEINSTELLUNGEN DES DRUCKERS" is 192 px wide; the menu title bar has 115 px', printed)
        self.assertIn('the word "Druckkopfsteckplatzkalibrierungsvorgang" is 234 px wide and is cut; '
                      "a line of the info text has 124 px", printed)
        self.assertIn('"KALIBRIEREN JETZT" is 102 px wide; the half button has 60 px', printed)
        self.assertIn('"Aktueller Wert" is 84 px wide; the caption has 78 px', printed)
        self.assertIn('einstellen" is 40 px high wrapped to 126 px; the value screen description has 24 px', printed)
        self.assertIn('  @info:nowhere "Text" -> "Text": no place is known for the context; add it to '
                      "tools/translation-fit/TextPlace.cpp", lines)

    def test_the_report_only_run_lists_without_failing(self):
        status, printed = self.fit("x-test", [("@action:button short", "CALIBRATE", "#CALIBRATE#")],
                                   "--report-only")
        self.assertEqual(status, 0)
        self.assertIn('"#CALIBRATE#" is 66 px wide; the half button has 60 px', printed)

    def test_letters_the_fonts_lack_do_not_fit(self):
        status, printed = self.fit("ru", [
            ("@action:button short", "ABORT", "ОТМЕНА"),
            ("@info:status", "Empty slot", "Пусто \U0001F600"),
        ])
        self.assertEqual(status, 1)
        self.assertIn('"Пусто \U0001F600": the font of size 10 lacks "\U0001F600"', printed)
        self.assertNotIn("ОТМЕНА", printed)

    def test_chinese_is_laid_out_in_its_own_fonts_and_breaks_between_characters(self):
        long_sentence = "打印头插槽中的热端温度过高请联系支持人员或者查看说明书" * 2
        status, printed = self.fit("zh-cn", [
            ("@action:button short", "ABORT", "中止"),
            ("@info", "Long", long_sentence),
        ])
        self.assertEqual((status, printed), (0, "zh-cn: all 2 translated texts fit.\n"))

    def test_a_damaged_catalogue_is_refused(self):
        damaged = self.write("de.mo", "not a catalogue")
        result = subprocess.run([FIT_TOOL, "de", damaged], capture_output=True, text=True)
        self.assertEqual(result.returncode, 2)
        self.assertIn("is damaged", result.stderr)


@unittest.skipUnless(BUILD_DIR, "DISPLAY_BUILD_DIR names the build folder")
class InstallTest(Folder):
    def test_the_install_layout_has_every_catalogue_where_the_program_looks(self):
        subprocess.run(["cmake", "--install", BUILD_DIR, "--prefix", self.folder.name], check=True,
                       capture_output=True)
        languages = [os.path.basename(path)[:-len(".po")] for path in translations.catalogues()]
        self.assertIn("de", languages)
        for language in languages + [translations.TEST_LANGUAGE]:
            with self.subTest(language=language):
                catalogue = polib.mofile(self.path(f"share/morvik/locale/{language}/LC_MESSAGES/tavir-display.mo"))
                self.assertEqual(catalogue.metadata["Language"], language)


if __name__ == "__main__":
    unittest.main()
