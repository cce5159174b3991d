"""The window heard through Orca, the screen reader of a blind Debian user.

Orca runs headless on the test's desktop and speaks through a
speech-dispatcher of its own that needs no sound card; each text Orca says is
written down as Orca gives it to speech-dispatcher. The program is started
as a user starts it, with no accessibility variable (Qt joins the
accessibility bus because a screen reader is running).
One key per step, and each step waits until the words a blind user must
hear have been said. Orca's own words (role names, "selected") differ
between its releases and languages, so only the program's texts are matched.
The results are heard once the typing pauses, and not once the user has gone
on to a box or the other page. The field of a window that was up before the
accessibility stack answered the program is heard once it has.

Orca's launcher ends (or, without --replace, refuses to start beside) every
process named orca of its user id that it can see; so the test's Orca runs
with a process table of its own, in which it sees only itself, and a user's
own Orca, or another run's, goes on undisturbed.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from gi.repository import Gio, GLib

from harness import (TIMEOUT, Atspi, Desktop, HarnessError, StartupNotices, WindowTestCase, end, main,
                     wait_for)

# The environment this run was started with, for a second run beside it.
STARTED_WITH = dict(os.environ)

# speech-dispatcher with no sound card: the generic module runs a shell
# command per text (the text is quoted for the shell by the module), and
# ALSA's null device takes the audio it still opens. Each language Orca may
# ask for needs its character set, or the module writes Latin-1: "c" is what
# newer Orca asks for in the C locale. What the module writes is kept for a
# failure's report; what the test hears is what Orca says (below).
SPEECHD_CONF = """\
AddModule "textfile" "sd_generic" "textfile.conf"
DefaultModule textfile
DefaultLanguage "de"
AudioOutputMethod "alsa"
AudioALSADevice "null"
"""
TEXTFILE_CONF = """\
GenericExecuteSynth "printf '%s\\\\n' \\'$DATA\\' >> {synthesized}"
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
RESULTS_WHEN_EMPTY = ("Pflegestufe 1: 400.00 DM.", "Pflegestufe 2: 800.00 DM.", "Pflegestufe 3: 1300.00 DM.")
# Any announcement of a result (not a button's name, "Erklärung
# Pflegestufe 1: ..."), and one that is not of 1000 DM.
ANY_RESULTS = r"Pflegestufe \d: (?:nicht möglich|[ \d.]+ DM)"
OTHER_RESULTS = r"Pflegestufe \d: (?!nicht möglich|355\.56 DM|835\.71 DM)(?:nicht möglich|[ \d.]+ DM)"
# The test's Orca, set up in its orca-customizations.py:
# - Every text Orca gives its speech server is written down, one line
#   each, as it is given: that is what the test hears. Orca stops speaking
#   at each key it takes in, and Orca 48 takes in keys straight from the X
#   server, apart from the program's events: on a busy machine it may take
#   in Space after the explanation box the key opened and cut off what it
#   was saying of the box, or Ctrl+Tab after the page the keys brought up.
#   What the speech server gets to its end depends on that race of the
#   test's own instant keys, not on the program.
# - No echo of the keys typed; only the program's texts are listened for.
# - A single character (the one BackSpace deleted) as a text like any
#   other, so that it is written down too; and Orca 48 would send it as a
#   character message, which speech-dispatcher 0.12's generic module
#   writes as bytes of its memory.
# - Orca 48 remembers what it learnt of an object (that it is gone, its
#   relations, whether it only lays out others, its label) by Python's
#   hash() of it, which is its address, and forgets only once a minute; an
#   object that came later to the same address inherited it. A new
#   program's window, a box's text or a page's tab was then taken for gone
#   and passed over, and a box's text for the label of some control, so
#   that the box said only its title. The test's Orca gives each object a
#   number of its own as its hash. (Orca 43 keeps no such memory.)
# - A key pressed twice counts as a double press within 5 s rather than
#   0.5 s. Orca times a key when its main loop takes it in, not when it
#   was pressed: on a busy machine the second of two presses sent at once
#   came in more than 0.5 s after the first, while the first one's say-all
#   walked the window, and the review of the whole window (KP_Add twice)
#   became two say-alls of the page tab, which say nothing.
ORCA_CUSTOMIZATIONS = """\
import orca.settings
orca.settings.enableKeyEcho = False
orca.settings.doubleClickTimeout = 5
from orca.speechdispatcherfactory import SpeechServer
def written_down(speak):
    def speak_written_down(self, text, acss, *rest, **named):
        if text:
            with open({spoken!r}, "a", encoding="utf-8") as spoken:
                spoken.write(text + "\\n")
        return speak(self, text, acss, *rest, **named)
    return speak_written_down
SpeechServer._speak = written_down(SpeechServer._speak)
def as_text(say):
    def say_as_text(self, text=None, acss=None, *rest, **named):
        if text and len(text) == 1:
            self._speak(text, acss)
        else:
            say(self, text, acss, *rest, **named)
    return say_as_text
for name in ("speak", "speak_character", "speakCharacter"):
    if hasattr(SpeechServer, name):
        setattr(SpeechServer, name, as_text(getattr(SpeechServer, name)))
import itertools
from gi.repository import Atspi
serials = itertools.count(1)
def hash_of_its_own(accessible):
    # A wrapper with attributes lives as long as its object.
    serial = accessible.__dict__.get("test_serial")
    if serial is None:
        serial = accessible.test_serial = next(serials)
    return serial
Atspi.Accessible.__hash__ = hash_of_its_own
"""
# Orca's start-up notification carries this.
ORCA_STARTUP_ID = "kerbolin-e2e-orca"
# What a program asks of the accessibility stack on its session bus before it
# joins the accessibility bus: whether a screen reader runs, and where.
ACCESSIBILITY_STACK_XML = """
<node>
  <interface name="org.a11y.Bus">
    <method name="GetAddress"><arg type="s" direction="out"/></method>
  </interface>
  <interface name="org.a11y.Status">
    <property name="IsEnabled" type="b" access="read"/>
    <property name="ScreenReaderEnabled" type="b" access="read"/>
  </interface>
</node>"""
# How far apart a person's keys come when they type at a human pace: each
# gap well within the pause after which results are said.
HUMAN_GAPS_MS = (200, 300)
# How long a person stays on the other page to read it: well beyond the
# pause after which results are said (0.7 s).
READING_S = 2


def own_process_table(argv):
    """argv in a PID namespace of its own, with a /proc that shows only it
    and its children. Root makes one directly; a normal account makes it
    inside a user namespace that maps the account onto itself, so that the
    process keeps its user id towards D-Bus and the X server (mapped to root
    instead, it would be refused by the session bus). Ended with its
    launcher, however that ends."""
    wrap = ["unshare", "--pid", "--fork", "--mount-proc", "--kill-child=SIGTERM"]
    if os.geteuid() != 0:
        wrap.insert(1, "--map-current-user")
    return wrap + ["--", *argv]


def check_own_process_table():
    """Fails, saying why, where no process table of its own can be made:
    then the test must not start Orca at all."""
    tried = subprocess.run(own_process_table(["sh", "-c", "echo $$"]), capture_output=True,
                           text=True, timeout=TIMEOUT, stdin=subprocess.DEVNULL)
    if tried.returncode != 0 or tried.stdout.strip() != "1":
        raise HarnessError(
            "cannot give Orca a process table of its own, so it would end or refuse the user's "
            f"own Orca: {' '.join(own_process_table(['sh']))} said {tried.stderr.strip()!r} "
            f"(exit {tried.returncode}); a normal account needs user namespaces, which the kernel "
            "refuses inside a chroot")


class Speech:
    """What Orca has said, as the lines of the speech file."""

    def __init__(self, path):
        self.path = path
        self.heard = 0  # lines taken in by earlier steps

    def lines(self):
        with open(self.path, encoding="utf-8", errors="replace") as spoken:
            # Without the line Orca may be writing at this moment.
            return [line.strip() for line in spoken.read().split("\n")[:-1]]

    def wait_for(self, *words, meanwhile=None):
        """Waits until everything said since the last step holds each of the
        words (regular expressions); returns what was said, one text.
        meanwhile(), if given, is called between two looks."""
        said = []

        def probe():
            if meanwhile is not None:
                meanwhile()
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
    """A desktop with Orca listening and speaking into a file. customized:
    the test's Orca (ORCA_CUSTOMIZATIONS), heard as it gives its texts to
    speech-dispatcher; else Orca as Debian ships it, heard as the speech
    module got the texts, as a user would hear them."""

    def __init__(self, customized=True):
        super().__init__()
        try:
            for var in ("QT_ACCESSIBILITY", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "QT_QPA_PLATFORM"):
                self.env.pop(var, None)
            spoken = os.path.join(self.tmp, "spoken.txt")
            synthesized = os.path.join(self.tmp, "synthesized.txt")
            for path in (spoken, synthesized):
                open(path, "w").close()
            self.speech = Speech(spoken if customized else synthesized)
            config = os.path.join(self.tmp, "speech-dispatcher")
            os.makedirs(os.path.join(config, "modules"))
            with open(os.path.join(config, "speechd.conf"), "w") as f:
                f.write(SPEECHD_CONF)
            with open(os.path.join(config, "modules", "textfile.conf"), "w") as f:
                f.write(TEXTFILE_CONF.format(synthesized=synthesized))
            socket = os.path.join(self.tmp, "speechd.sock")
            self.env["SPEECHD_ADDRESS"] = "unix_socket:" + socket
            self.spawn(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", config,
                        "--socket-path", socket, "--log-dir", self.tmp], "speech-dispatcher.log")
            wait_for("speech-dispatcher's socket", lambda: os.path.exists(socket))
            # Alone in its process table there is no other Orca to replace.
            check_own_process_table()
            if customized:
                orca_data = os.path.join(self.env["XDG_DATA_HOME"], "orca")
                os.makedirs(orca_data)
                with open(os.path.join(orca_data, "orca-customizations.py"), "w") as f:
                    f.write(ORCA_CUSTOMIZATIONS.format(spoken=spoken))
            # Orca tells the desktop that it has started once it listens to
            # every program; of a program started before that, it may hear
            # something or nothing.
            startup = StartupNotices(self.display)
            try:
                self.spawn(own_process_table(["orca"]), "orca.log", {"DESKTOP_STARTUP_ID": ORCA_STARTUP_ID})
                wait_for("Orca's start-up notification", lambda: startup.started(ORCA_STARTUP_ID), TIMEOUT,
                         describe=lambda: f"start-up messages {startup.messages}; "
                                          f"orca.log: {self.log_tail('orca.log')!r}")
            finally:
                startup.close()
            # And it says that it is on, in its own words.
            wait_for("Orca to say that it is on", lambda: self.speech.lines(), TIMEOUT,
                     describe=lambda: f"nothing said; orca.log: {self.log_tail('orca.log')!r}")
        except BaseException:
            self.close()
            raise

    def log_tail(self, name, size=400):
        with open(os.path.join(self.tmp, name), errors="replace") as f:
            return f.read()[-size:]


class LateAccessibilityStack:
    """A session bus of one program's own, on which the accessibility stack
    turns up only when told to: as on a busy machine, where it may answer
    the program only after its window is up and has the focus. Then it
    tells the program that a screen reader runs and where the desktop's
    accessibility bus is. Its questions are answered from serve(). Until
    then the desktop's X screen does not name the accessibility bus either
    (Qt would take it from there at its start)."""

    def __init__(self, desktop):
        self.desktop = desktop
        self._named = desktop.run(["xprop", "-root", "-notype", "AT_SPI_BUS"])
        self._named = re.fullmatch(r'AT_SPI_BUS = "(.*)"\s*', self._named).group(1)
        desktop.run(["xprop", "-root", "-remove", "AT_SPI_BUS"])
        self.address = desktop.start_session_bus("late-session-bus.log")
        flags = Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION
        desktops_bus = Gio.DBusConnection.new_for_address_sync(
            desktop.env["DBUS_SESSION_BUS_ADDRESS"], flags, None, None)
        self.accessibility_bus = desktops_bus.call_sync(
            "org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress", None,
            GLib.VariantType("(s)"), Gio.DBusCallFlags.NONE, -1, None).unpack()[0]
        desktops_bus.close_sync(None)
        self._bus = Gio.DBusConnection.new_for_address_sync(self.address, flags, None, None)
        stack = Gio.DBusNodeInfo.new_for_xml(ACCESSIBILITY_STACK_XML)
        self._bus.register_object("/org/a11y/bus", stack.interfaces[0], self._address_asked, None, None)
        self._bus.register_object("/org/a11y/bus", stack.interfaces[1], None, self._status_asked, None)
        self._context = GLib.MainContext.default()

    def _address_asked(self, bus, sender, path, interface, method, parameters, invocation):
        invocation.return_value(GLib.Variant("(s)", (self.accessibility_bus,)))

    def _status_asked(self, bus, sender, path, interface, name):
        return GLib.Variant("b", True)

    def turn_up(self):
        self._name_on_screen()
        self._bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                            "RequestName", GLib.Variant("(su)", ("org.a11y.Bus", 0)),
                            GLib.VariantType("(u)"), Gio.DBusCallFlags.NONE, -1, None)

    def serve(self):
        while self._context.iteration(False):
            pass

    def _name_on_screen(self):
        if self._named is not None:
            self.desktop.run(["xprop", "-root", "-f", "AT_SPI_BUS", "8s", "-set", "AT_SPI_BUS", self._named])
            self._named = None

    def close(self):
        self._name_on_screen()
        self._bus.close_sync(None)


def application_processes():
    """The processes of the applications on the accessibility bus."""
    desktop = Atspi.get_desktop(0)
    found = []
    for i in range(desktop.get_child_count()):
        try:
            app = desktop.get_child_at_index(i)
            found.append(app.get_process_id() if app is not None else None)
        except GLib.Error:  # on its way out
            found.append(None)
    return found


class ShownStates:
    """The states the program of process pid tells have come on ("showing",
    "visible") since start(); take_in() takes in the events that have
    arrived. Made before the program starts: Qt tells only of the events a
    listener had registered when it asked, and learns of later ones only
    after a while."""

    def __init__(self):
        self.pid = None
        self.states = set()
        self._context = GLib.MainContext.default()
        self._listener = Atspi.EventListener.new(self._note)
        self._types = ("object:state-changed:showing", "object:state-changed:visible")
        for kind in self._types:
            self._listener.register(kind)

    def start(self, pid):
        self.take_in()
        self.pid = pid
        self.states.clear()

    def _note(self, event):
        if event.detail1 != 1 or self.pid is None:
            return
        try:
            if event.source.get_process_id() != self.pid:
                return
        except GLib.Error:  # gone
            return
        self.states.add(event.type.rsplit(":", 1)[1])

    def take_in(self):
        while self._context.iteration(False):
            pass

    def close(self):
        self.take_in()
        for kind in self._types:
            self._listener.deregister(kind)
        self._types = ()


class UsersOrca:
    """A process named orca of this user, as the user's own screen reader
    would be, to see that the test leaves it alone: any program run under
    that name will do, here sleep."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="kerbolin-users-orca-")
        name = os.path.join(self.folder, "orca")
        os.symlink(shutil.which("sleep"), name)
        self.process = subprocess.Popen([name, "infinity"], stdin=subprocess.DEVNULL,
                                        start_new_session=True)
        # The kernel names the process after the exec has let its starter go.
        wait_for("the stand-in named orca in the process table", lambda: self.name() == "orca",
                 describe=lambda: f"its name there: {self.name()!r}")

    def name(self):
        with open(f"/proc/{self.process.pid}/comm") as comm:
            return comm.read().strip()

    def alive(self):
        return self.process.poll() is None

    def close(self):
        end(self.process)
        shutil.rmtree(self.folder, ignore_errors=True)


class OrcaTestCase(WindowTestCase):
    """What a blind user does and hears; the Orca is the subclass's."""

    customized = True

    @classmethod
    def setUpClass(cls):
        # The user's Orca runs already when the test's Orca starts.
        cls.users_orca = UsersOrca()
        try:
            WindowTestCase.desktop = ScreenReaderDesktop(cls.customized)
        except BaseException:
            cls.users_orca.close()
            raise

    @classmethod
    def tearDownClass(cls):
        cls.users_orca.close()

    def tearDown(self):
        super().tearDown()
        self.assertTrue(self.users_orca.alive(), "the user's own Orca was ended")

    def start_heard(self):
        """Starts the program and waits until Orca says its field, and the
        window's title first where the program told of the window's
        activation. Qt tells it only if it is on the accessibility bus as the
        window is activated; on a busy machine the bus may answer Qt later,
        and then the program tells only where the focus is (the late-stack
        test below)."""
        desktop = self.desktop
        context = GLib.MainContext.default()
        activated = []

        def note(event):
            try:
                activated.append(event.source.get_process_id())
            except GLib.Error:  # the window went away
                pass
        listener = Atspi.EventListener.new(note)
        listener.register("window:activate")
        self.shown = ShownStates()
        self.addCleanup(self.shown.close)
        try:
            program = desktop.spawn([self.options.program], "program.log")
            self.addCleanup(self.end_heard, program)
            # The window comes up with the focus in the first field.
            said = desktop.speech.wait_for("Sachleistungen in DM", meanwhile=lambda: context.iteration(False))
            while context.iteration(False):
                pass
        finally:
            listener.deregister("window:activate")
        if program.pid in activated:
            self.assertIn("Kerbolin 1.1", said, "the window's title, after the program told of its activation")
        return program

    def end_heard(self, program):
        """Ends the program and waits until it has left the accessibility
        bus, so that the next one is the only one Orca hears of."""
        end(program)
        wait_for(f"the program (process {program.pid}) to leave the accessibility bus",
                 lambda: program.pid not in application_processes(),
                 describe=lambda: f"processes of the applications there: {application_processes()}")

    def hear_results_fields_pages_and_explanations(self, program):
        desktop = self.desktop
        speech = desktop.speech
        # The results, once, after the last key: polite, not one per key.
        desktop.type("1000")
        said = speech.wait_for(*map(re.escape, RESULTS_AFTER_1000))
        self.assertEqual(said.count("Pflegestufe 2:"), 1, said)
        self.assertNotRegex(said, OTHER_RESULTS, said)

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

        # The review of this page first: the screen reader learns then what
        # it can of the other page, hidden.
        desktop.key("KP_Add", "KP_Add")
        speech.wait_for(r"Pflegestufe 3:")
        # The other page by keyboard; the review reads its text and the
        # contact panel.
        shown = self.shown
        shown.start(program.pid)
        desktop.key("ctrl+Tab")
        # Orca 48 passes the tab list on its way to the tab; it takes two
        # presses as a double one only where its focus is the same for both.
        speech.wait_for(r"Infos für soz\. +Dienste page tab\.", meanwhile=shown.take_in)
        desktop.key("KP_Add", "KP_Add")  # twice: review the whole window
        speech.wait_for("Wenn Sie Interesse an Software für", "Tagespflegestätten",
                        "Software für Sozial- und Rettungsdienste", r"Tel\. ?\+ Fax:",
                        meanwhile=shown.take_in)
        shown.close()
        # Qt tells that the page's objects are showing, never that they are
        # visible, so the window gives them new objects (ui/screen_reader.h).
        self.assertIn("showing", shown.states, "Qt told nothing of the page shown")
        self.assertNotIn("visible", shown.states,
                         "Qt now tells that a page shown is visible: renewAccessibleObjects may no "
                         "longer be needed with this Qt")
        desktop.key("ctrl+Prior")
        speech.wait_for("DM-Berechnung")
        self.assertIsNone(program.poll(), "the program ended")

    def assert_field_text_read(self, said):
        # Orca reads the selected text twice, as the selection and with the
        # field; neither may lose a digit.
        self.assertNotRegex(said, FIELD_TEXT_CUT)


class HeardThroughOrca(OrcaTestCase):
    """The test's Orca: deterministic under load (ORCA_CUSTOMIZATIONS)."""

    def test_a_blind_user_hears_results_fields_pages_and_explanations(self):
        self.hear_results_fields_pages_and_explanations(self.start_heard())

    def test_a_window_up_before_the_accessibility_stack_is_heard_once_it_answers(self):
        # The program asks the accessibility stack for its bus without
        # waiting; on a busy machine the answer may come after the window
        # was activated and the field got the focus, where the screen reader
        # must hear the user is all the same.
        desktop = self.desktop
        late = LateAccessibilityStack(desktop)
        self.addCleanup(late.close)
        program = desktop.spawn([self.options.program], "program.log",
                                {"DBUS_SESSION_BUS_ADDRESS": late.address})
        self.addCleanup(self.end_heard, program)
        focus = []

        def window_has_focus():
            windows = desktop.window_ids(self.options.title, program.pid)
            focus[:] = [desktop.input_focus()]
            return focus[0] in windows and program.pid not in application_processes()
        wait_for("the window to have the input focus, the program not yet on the accessibility bus",
                 window_has_focus, describe=lambda: f"the input focus on window {focus}")
        late.turn_up()
        # The field and what it is for; the window's title Qt tells only
        # when the window is activated.
        desktop.speech.wait_for("Sachleistungen in DM", "Betrag der benötigten Sachleistungen",
                                meanwhile=late.serve)
        self.assertIsNone(program.poll(), "the program ended")

    def test_keys_at_a_human_pace_are_not_interrupted_by_results(self):
        # The gaps between the keys are what is typed, not a wait: each gap
        # is shorter than the pause after which the results are said.
        desktop = self.desktop
        speech = desktop.speech
        self.start_heard()
        for i, gap in enumerate(HUMAN_GAPS_MS):
            with self.subTest(gap_ms=gap):
                if i > 0:
                    # An empty field again, and its results said, before
                    # the next amount.
                    desktop.key("ctrl+a", "BackSpace")
                    speech.wait_for(*map(re.escape, RESULTS_WHEN_EMPTY))
                desktop.type("1000", delay_ms=gap)
                said = speech.wait_for(*map(re.escape, RESULTS_AFTER_1000))
                # What came before the results of the last key: no results.
                before = said[:said.index(RESULTS_AFTER_1000[0])]
                self.assertNotRegex(before, ANY_RESULTS, said)
                self.assertEqual(said.count("Pflegestufe 2:"), 1, said)
                self.assertNotRegex(said, OTHER_RESULTS, said)

    def test_results_are_dropped_once_the_user_goes_to_a_box_or_the_other_page(self):
        # The keys that leave the field come at a person's pace, each well
        # within the pause after the key before, and the field gets the
        # focus back only for a moment or together with the next key:
        # results still waiting, however late their pause ends, would be
        # heard after what the user went on to. Before the user has left
        # they may be heard: a busy machine can take longer than the pause
        # to read the keys that leave. (Orca leaves out what a window behind
        # a box says; that the box drops them shows the headless window
        # test.)
        desktop = self.desktop
        speech = desktop.speech
        self.start_heard()
        box_text = r"1000 DM Sachleistungen"
        pace = HUMAN_GAPS_MS[0]
        desktop.key("1", "0", "0", "0", "Tab", "space", delay_ms=pace)
        in_box = speech.wait_for(box_text, r"Pflegestufe I\b")
        desktop.key("Return", "Tab", delay_ms=pace)  # the box closes, the field has the focus again, and loses it
        back = speech.wait_for("Erklärung Pflegestufe 1")
        desktop.key("shift+Tab", "End", "BackSpace", "ctrl+Tab", delay_ms=pace)
        on_page = speech.wait_for(r"Infos für soz\.")
        time.sleep(READING_S)  # what the user does, not a wait for the program
        desktop.key("ctrl+Prior")
        on_page += " " + speech.wait_for("DM-Berechnung")
        desktop.key("Tab", "End", "0", delay_ms=pace)
        asked = speech.wait_for(*map(re.escape, RESULTS_AFTER_1000))
        away = (in_box[re.search(box_text, in_box).end():] + " " + back + " " +
                on_page[re.search(r"Infos für soz\.", on_page).end():])
        self.assertNotRegex(away, ANY_RESULTS, " | ".join((in_box, back, on_page, asked)))
        # Once the field asks again, its results are the first heard.
        self.assertNotRegex(asked[:asked.index(RESULTS_AFTER_1000[0])], ANY_RESULTS, asked)

    @unittest.skipIf(os.environ.get("KERBOLIN_E2E_SECOND_RUN") == "1", "this is the second run")
    def test_two_runs_side_by_side_leave_each_other_and_the_users_orca_alone(self):
        # A second run of this script, with its own desktop and Orca, while
        # this one listens; the user's Orca runs beside both. The program is
        # heard here first: a burst of starting programs beside can keep an
        # Orca on a loaded machine from noticing a new window.
        program = self.start_heard()
        log_path = os.path.join(self.desktop.tmp, "second-run.txt")
        with open(log_path, "wb") as log:
            second = subprocess.Popen(
                [sys.executable, os.path.abspath(__file__), "--program", self.options.program,
                 "--title", self.options.title, "--screenshots",
                 os.path.join(self.options.screenshots, "second-run"),
                 "HeardThroughOrca.test_a_blind_user_hears_results_fields_pages_and_explanations"],
                env=dict(STARTED_WITH, KERBOLIN_E2E_SECOND_RUN="1"), stdin=subprocess.DEVNULL,
                stdout=log, stderr=subprocess.STDOUT, start_new_session=True)
        self.addCleanup(end, second)
        # Heard here while the second run starts its Orca and listens too.
        self.hear_results_fields_pages_and_explanations(program)
        wait_for("the second run to end", lambda: second.poll() is not None, timeout=6 * TIMEOUT)
        with open(log_path, errors="replace") as log:
            self.assertEqual(second.returncode, 0, f"the second run failed:\n{log.read()[-6000:]}")
        self.assertTrue(self.users_orca.alive(), "the user's own Orca was ended")


class HeardThroughDebiansOrca(OrcaTestCase):
    """Orca as Debian ships it, without the test's customizations, heard as
    speech-dispatcher's module got its texts: what a user of it hears."""

    customized = False

    def test_a_blind_user_hears_results_fields_pages_and_explanations(self):
        self.hear_results_fields_pages_and_explanations(self.start_heard())

    def test_a_box_is_read_whole_in_a_second_start(self):
        # Orca 48 remembers objects by their address: a second start of the
        # program may put a box's text where the first one had a control.
        for start in range(2):
            with self.subTest(start=start):
                program = self.start_heard()
                desktop = self.desktop
                desktop.type("1000")
                desktop.speech.wait_for(*map(re.escape, RESULTS_AFTER_1000))
                desktop.key("Tab")
                desktop.speech.wait_for("Erklärung Pflegestufe 1")
                desktop.key("space")
                desktop.speech.wait_for(r"1000 DM Sachleistungen", r"Pflegestufe I\b",
                                        r"Berechnung des Pflegegeldes nicht möglich")
                desktop.key("Return")
                desktop.speech.wait_for(FIELD_TEXT)
                self.end_heard(program)


if __name__ == "__main__":
    main()
