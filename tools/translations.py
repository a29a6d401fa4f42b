#!/usr/bin/python3
"""The translation work flow of the display, on GNU gettext's tools.

  translations.py extract               refresh po/tavir-display.pot from the code (make pot)
  translations.py check-template        fail when the template and the code hold different texts
  translations.py merge                 bring every po/<language>.po up to the template (make po)
  translations.py init LANGUAGE         start po/LANGUAGE.po from the template
  translations.py test-language POT PO  write the test language "x-test" for a template
  translations.py compile PO MO         check a catalogue's placeholders, then msgfmt --check it

Every text of the program is found where the code calls getTranslation or
translatable with a context and a text, both literals; the context becomes
gettext's message context.
"""

import argparse
import glob
import os
import subprocess
import sys
import tempfile

import polib

REPOSITORY = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PO_FOLDER = os.path.join(REPOSITORY, "po")
DOMAIN = "tavir-display"
TEMPLATE = os.path.join(PO_FOLDER, DOMAIN + ".pot")
REFRESH_COMMAND = "make pot"
TEST_LANGUAGE = "x-test"
PAGE_BREAK = "#pb#"
TEST_MARK = "#"
# The message context comes first. The program never hands a translated text
# to printf, so a "%" in one is no C format directive.
KEYWORDS = ("getTranslation", "translatable")
# The locale that msginit takes a language's header (plural forms, team)
# from, where it is not the language code itself.
INIT_LOCALES = {"zh-cn": "zh_CN"}
# The source language: its catalogue exists but translates nothing.
SOURCE_LANGUAGE = "en"
HEADER = ("The texts of the tavir-display front panel, written by tools/translations.py\n"
          "from the code (make pot); do not edit it by hand.")


class Failure(Exception):
    pass


def run(command, **options):
    result = subprocess.run(command, capture_output=True, text=True, **options)
    if result.returncode != 0:
        raise Failure(f"{' '.join(command)} failed:\n{result.stderr.strip()}")
    return result


# The template.
def source_files():
    """The program's sources, relative to the repository and sorted, so that
    the template's order follows the code and not the file system."""
    found = glob.glob("src/**/*.cpp", root_dir=REPOSITORY, recursive=True)
    found += glob.glob("src/**/*.h", root_dir=REPOSITORY, recursive=True)
    return sorted(found)


def run_xgettext(output):
    with tempfile.NamedTemporaryFile("w", suffix=".txt") as files:
        files.write("\n".join(source_files()) + "\n")
        files.flush()
        command = ["xgettext", "--language=C++", "--from-code=UTF-8", "--keyword",
                   f"--package-name={DOMAIN}", "--add-comments=TRANSLATORS:", f"--files-from={files.name}",
                   f"--output={output}"]
        for keyword in KEYWORDS:
            command += [f"--keyword={keyword}:1c,2", f"--flag={keyword}:2:no-c-format"]
        run(command, cwd=REPOSITORY)
    # The flag tells translators and msgfmt that a "%" is a plain character;
    # on a text without one it is only noise.
    template = polib.pofile(output, wrapwidth=79)
    template.header = HEADER
    for entry in template:
        if "%" not in entry.msgid + (entry.msgid_plural or "") and "no-c-format" in entry.flags:
            entry.flags.remove("no-c-format")
    template.save(output)


def without_creation_date(path):
    with open(path, encoding="utf-8") as file:
        return [line for line in file if not line.startswith('"POT-Creation-Date:')]


def extract(template=TEMPLATE):
    """Writes the template from the code; a template whose only change would
    be its creation date is left as it is, so it changes only with the texts
    or their places."""
    with tempfile.TemporaryDirectory() as folder:
        fresh = os.path.join(folder, "fresh.pot")
        run_xgettext(fresh)
        if os.path.exists(template) and without_creation_date(template) == without_creation_date(fresh):
            print(f"{os.path.relpath(template)} is up to date.")
            return 0
        os.makedirs(os.path.dirname(template), exist_ok=True)
        with open(fresh, encoding="utf-8") as source, open(template, "w", encoding="utf-8") as target:
            target.write(source.read())
    print(f"Wrote {os.path.relpath(template)}: {len(texts(polib.pofile(template)))} texts.")
    return 0


def texts(catalogue):
    """The texts of a template or catalogue by their identity (context, text,
    plural), each with where the code has it."""
    return {(entry.msgctxt, entry.msgid, entry.msgid_plural): entry.occurrences
            for entry in catalogue if entry.msgid and not entry.obsolete}


def describe(key):
    context, text, plural = key
    described = f"{context or '(no context)'} {text!r}"
    return described + (f" / {plural!r}" if plural else "")


def check_template(template=TEMPLATE):
    """Compares the texts and contexts of the code with the template's. Where
    the code has them does not count: places move with every edit, and a
    template that only points at old lines forgets no text."""
    if not os.path.exists(template):
        print(f"{os.path.relpath(template)} is missing. Run `{REFRESH_COMMAND}` to write it.")
        return 1
    with tempfile.TemporaryDirectory() as folder:
        fresh = os.path.join(folder, "fresh.pot")
        run_xgettext(fresh)
        in_code = texts(polib.pofile(fresh))
    in_template = texts(polib.pofile(template))
    new = sorted(set(in_code) - set(in_template), key=lambda key: in_code[key])
    gone = sorted(set(in_template) - set(in_code), key=lambda key: in_template[key])
    if not new and not gone:
        print(f"{os.path.relpath(template)} holds every text of the code ({len(in_code)}).")
        return 0
    print(f"{os.path.relpath(template)} is out of date with the code.")
    if new:
        print(f"  {len(new)} text(s) of the code missing from it:")
        for key in new:
            file, line = in_code[key][0]
            print(f"    {file}:{line}: {describe(key)}")
    if gone:
        print(f"  {len(gone)} text(s) in it that the code no longer has:")
        for key in gone:
            print(f"    {describe(key)}")
    print(f"Run `{REFRESH_COMMAND}` to refresh it, and commit it with the code.")
    return 1


# The catalogues.
def catalogues():
    return sorted(glob.glob(os.path.join(PO_FOLDER, "*.po")))


def merge(template=TEMPLATE):
    for catalogue in catalogues():
        run(["msgmerge", "--quiet", "--update", "--backup=none", catalogue, template])
        print(f"Merged the template into {os.path.relpath(catalogue)}.")
    return 0


def init(language, template=TEMPLATE):
    output = os.path.join(PO_FOLDER, language + ".po")
    if os.path.exists(output):
        raise Failure(f"{os.path.relpath(output)} exists already; `make po` brings it up to the template")
    run(["msginit", "--no-translator", f"--locale={INIT_LOCALES.get(language, language)}",
         f"--input={template}", f"--output-file={output}"])
    catalogue = polib.pofile(output)
    catalogue.header = (f"The texts of the tavir-display front panel in the language {language!r}.\n"
                        "`make po` brings new texts of the template into it.")
    catalogue.metadata["Language"] = language
    catalogue.metadata["Content-Type"] = "text/plain; charset=UTF-8"
    if language == SOURCE_LANGUAGE:
        # msginit copies the texts into an English catalogue.
        for entry in catalogue:
            entry.msgstr = ""
            entry.msgstr_plural = {index: "" for index in entry.msgstr_plural}
    catalogue.save(output)
    print(f"Wrote {os.path.relpath(output)}.")
    return 0


def test_text(text):
    """A text of the test language: every line of every page between "#"
    marks, so that a text the catalogue does not reach stands out on the
    panel. Placeholders, page breaks and line ends stay as they are; an empty
    line or page stays empty."""
    def line(part):
        return f"{TEST_MARK}{part}{TEST_MARK}" if part else part

    def page(part):
        return "\n".join(line(piece) for piece in part.split("\n"))

    return PAGE_BREAK.join(page(part) for part in text.split(PAGE_BREAK))


def test_language(template, output):
    catalogue = polib.pofile(template)
    catalogue.metadata.update({
        "Language": TEST_LANGUAGE,
        "Language-Team": "none",
        "Last-Translator": "tools/translations.py",
        "PO-Revision-Date": catalogue.metadata.get("POT-Creation-Date", ""),
        "Content-Type": "text/plain; charset=UTF-8",
        "Plural-Forms": "nplurals=2; plural=(n != 1);",
    })
    catalogue.metadata_is_fuzzy = False
    for entry in catalogue:
        if entry.msgid_plural:
            entry.msgstr_plural = {0: test_text(entry.msgid), 1: test_text(entry.msgid_plural)}
        else:
            entry.msgstr = test_text(entry.msgid)
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    catalogue.save(output)
    return 0


def placeholders(text):
    """The names between braces, read as the program's substitution reads
    them (a backslash takes the next character literally)."""
    names = set()
    position = 0
    while position < len(text):
        character = text[position]
        if character == "\\":
            position += 2
            continue
        if character == "{":
            end = text.find("}", position + 1)
            end = len(text) if end < 0 else end
            names.add(text[position + 1:end])
            position = end + 1
            continue
        position += 1
    return names


def structure_faults(source, translation):
    """What a translation lost or gained of its source's placeholders, page
    breaks and line ends."""
    faults = []
    missing = placeholders(source) - placeholders(translation)
    added = placeholders(translation) - placeholders(source)
    if missing:
        faults.append("lacks " + ", ".join("{" + name + "}" for name in sorted(missing)))
    if added:
        faults.append("adds " + ", ".join("{" + name + "}" for name in sorted(added)))
    for mark, name in ((PAGE_BREAK, "page breaks"), ("\n", "line ends")):
        if source.count(mark) != translation.count(mark):
            faults.append(f"has {translation.count(mark)} {name} where the source has {source.count(mark)}")
    return faults


def check_placeholders(path):
    """The faults of the translations that msgfmt compiles (neither fuzzy
    nor obsolete nor empty), one line each, with the catalogue's line."""
    problems = []
    for entry in polib.pofile(path):
        if not entry.msgid or entry.obsolete or "fuzzy" in entry.flags:
            continue
        if entry.msgid_plural:
            forms = [(entry.msgid if index == 0 else entry.msgid_plural, text)
                     for index, text in sorted(entry.msgstr_plural.items())]
        else:
            forms = [(entry.msgid, entry.msgstr)]
        for source, translation in forms:
            if not translation:
                continue
            for fault in structure_faults(source, translation):
                problems.append(f"{path}:{entry.linenum}: {describe((entry.msgctxt, entry.msgid, None))}: "
                                f"the translation {translation!r} {fault}")
    return problems


def compile_catalogue(path, output):
    problems = check_placeholders(path)
    if problems:
        if os.path.exists(output):
            os.unlink(output)
        print("\n".join(problems))
        print(f"{len(problems)} fault(s) in {path}: a translation keeps every placeholder, "
              f"page break ({PAGE_BREAK}) and line end of its source.")
        return 1
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    run(["msgfmt", "--check", f"--output-file={output}", path])
    return 0


def main(arguments):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    commands = parser.add_subparsers(dest="command", required=True)
    commands.add_parser("extract", help="refresh the template from the code")
    commands.add_parser("check-template", help="compare the template's texts with the code's")
    commands.add_parser("merge", help="bring every catalogue up to the template")
    init_command = commands.add_parser("init", help="start a catalogue for a language")
    init_command.add_argument("language")
    test = commands.add_parser("test-language", help="write the test language for a template")
    test.add_argument("template")
    test.add_argument("output")
    compile_command = commands.add_parser("compile", help="check a catalogue and compile it")
    compile_command.add_argument("catalogue")
    compile_command.add_argument("output")
    settings = parser.parse_args(arguments)
    try:
        if settings.command == "extract":
            return extract()
        if settings.command == "check-template":
            return check_template()
        if settings.command == "merge":
            return merge()
        if settings.command == "init":
            return init(settings.language)
        if settings.command == "test-language":
            return test_language(settings.template, settings.output)
        return compile_catalogue(settings.catalogue, settings.output)
    except Failure as failure:
        print(f"translations.py: {failure}", file=sys.stderr)
        return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
