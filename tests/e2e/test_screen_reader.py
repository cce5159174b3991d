"""The window heard through Orca, the screen reader of a blind Debian user.

Orca runs headless on the test's desktop and speaks through a
speech-dispatcher of its own whose only output module appends each text to a
file; the program is started as a user starts it, with no accessibility
variable (Qt joins the accessibility bus because a screen reader is running).
One key per step, and each step waits until the words a blind user must
hear have been said. Orca's own words (role names, "selected") differ
between its releases and languages, so only the program's texts are matched.
"""

import os
import re
import unittest

from harness import TIMEOUT, Desktop, HarnessError, WindowTestCase, main, wait_for

# speech-dispatcher with no sound card: the generic module runs a shell
# command per text (the text is quoted for the shell by the module), and
# ALSA's null device takes the audio it still opens. Each language Orca may
# ask for needs its character set, or the module writes Latin-1: "c" is what
# newer Orca asks for in the C locale.
SPEECHD_CONF = """\
AddModule "textfile" "sd_generic" "textfile.conf"
DefaultModule textfile
DefaultLanguage "de"
AudioOutputMethod "alsa"
AudioALSADevice "null"
"""
TEXTFILE_CONF = """\
GenericExecuteSynth "printf '%s\\\\n' \\'$DATA\\' >> {spoken}"
GenericLanguage "de" "de" "utf-8"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "c" "c" "utf-8"
AddVoice "de" "MALE1" "text"
AddVoice "en" "MALE1" "text"
DefaultVoice "text"
"""

# The field's text as a word of its own, and the same one digit short.
FIELD_TEXT = r"(?<![\d.])1000(?![\d.])"
FIELD_TEXT_CUT = r"(?<![\d.])100(?![\d.])"
RESULTS_AFTER_1000 = ("Pflegestufe 1: nicht möglich.", "Pflegestufe 2: 355.56 DM.", "Pflegestufe 3: 835.71 DM.")


class Speech:
    """What Orca has said, as the lines of the speech file."""

    def __init__(self, path):
        self.path = path
        self.heard = 0  # lines taken in by earlier steps

    def lines(self):
        with open(self.path, encoding="utf-8", errors="replace") as spoken:
            return [line.strip() for line in spoken]

    def wait_for(self, *words):
        """Waits until everything said since the last step holds each of the
        words (regular expressions); returns what was said, one text."""
        said = []

        def probe():
            said[:] = self.lines()[self.heard:]
            text = " ".join(said)
            return all(re.search(word, text) for word in words)
        try:
            wait_for(f"Orca to say {words}", probe)
        except HarnessError:
            raise AssertionError(f"Orca did not say {words}; it said {said}") from None
        self.heard += len(said)
        return " ".join(said)


class ScreenReaderDesktop(Desktop):
    """A desktop with Orca listening and speaking into a file."""

    def __init__(self):
        super().__init__()
        try:
            for var in ("QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_QPA_PLATFORM"):
                self.env.pop(var, None)
            spoken = os.path.join(self.tmp, "spoken.txt")
            open(spoken, "w").close()
            self.speech = Speech(spoken)
            config = os.path.join(self.tmp, "speech-dispatcher")
            os.makedirs(os.path.join(config, "modules"))
            with open(os.path.join(config, "speechd.conf"), "w") as f:
                f.write(SPEECHD_CONF)
            with open(os.path.join(config, "modules", "textfile.conf"), "w") as f:
                f.write(TEXTFILE_CONF.format(spoken=spoken))
            socket = os.path.join(self.tmp, "speechd.sock")
            self.env["SPEECHD_ADDRESS"] = "unix_socket:" + socket
            self.spawn(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", config,
                        "--socket-path", socket, "--log-dir", self.tmp], "speech-dispatcher.log")
            wait_for("speech-dispatcher's socket", lambda: os.path.exists(socket))
            self.spawn(["orca", "--replace"], "orca.log")
            # Orca says that it is on, in its own words, once it listens.
            wait_for("Orca to start", lambda: self.speech.lines(), TIMEOUT)
        except BaseException:
            self.close()
            raise


class HeardThroughOrca(WindowTestCase):

    @classmethod
    def setUpClass(cls):
        WindowTestCase.desktop = ScreenReaderDesktop()

    def test_a_blind_user_hears_results_fields_pages_and_explanations(self):
        desktop = self.desktop
        speech = desktop.speech
        program = desktop.spawn([self.options.program], "program.log")
        # The window comes up with the focus in the first field.
        speech.wait_for("Kerbolin 1.1", "Sachleistungen in DM")

        # The results, once, after the last key: polite, not one per key.
        desktop.type("1000")
        said = speech.wait_for(*map(re.escape, RESULTS_AFTER_1000))
        self.assertEqual(said.count("Pflegestufe 2:"), 1, said)
        self.assertNotRegex(said, r"Pflegestufe \d: (?!nicht möglich|355\.56 DM|835\.71 DM)", said)

        # Back in the field, its whole text.
        desktop.key("Tab")
        speech.wait_for("Erklärung Pflegestufe 1")
        desktop.key("shift+Tab")
        self.assert_field_text_read(speech.wait_for(FIELD_TEXT, "Betrag der benötigten Sachleistungen"))

        # An explanation read out of its box, and back in the field.
        desktop.key("Tab")
        speech.wait_for("Erklärung Pflegestufe 1")
        desktop.key("Tab")
        speech.wait_for("Erklärung Pflegestufe 2")
        desktop.key("space")
        speech.wait_for(r"1000 DM Sachleistungen", r"Pflegestufe II", r"55\.56 ?%", r"355\.56 DM")
        desktop.key("Return")
        self.assert_field_text_read(speech.wait_for(FIELD_TEXT, "Betrag der benötigten Sachleistungen"))

        # The other page by keyboard; the review reads its text and the
        # contact panel.
        desktop.key("ctrl+Tab")
        speech.wait_for(r"Infos für soz\.")
        desktop.key("KP_Add", "KP_Add")  # twice: review the whole window
        speech.wait_for("Wenn Sie Interesse an Software für", "Tagespflegestätten",
                        "Software für Sozial- und Rettungsdienste", r"Tel\. ?\+ Fax:")
        desktop.key("ctrl+Prior")
        speech.wait_for("DM-Berechnung")
        self.assertIsNone(program.poll(), "the program ended")

    def assert_field_text_read(self, said):
        # Orca reads the selected text twice, as the selection and with the
        # field; neither may lose a digit.
        self.assertNotRegex(said, FIELD_TEXT_CUT)


if __name__ == "__main__":
    main()
