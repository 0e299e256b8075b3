# A screen reader's side of the inspector's window, through the real AT-SPI
# bus: starts the inspector on a form, reads rows of its grid, changes
# values through the editable-text and value interfaces and a row's
# default action, reads a value the window's Undo changed, expands a row, and saves the form through its menu.
# Writes one line per step to TRANSCRIPT for the test to check; exits
# non-zero when a step cannot be done. Runs inside a private D-Bus session.
#
#   AccessibilityClient.py INSPECTOR PACKAGE FORM TRANSCRIPT

import os
import subprocess
import sys
import time

import pyatspi

inspector, package, form, transcript = sys.argv[1:5]
transcript = open(transcript, "w")


def say(line):
    transcript.write(line + "\n")
    transcript.flush()


def wait_for(what, probe, seconds=15):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        time.sleep(0.1)
    say("timed out waiting for " + what)
    sys.exit(3)


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "vantor-inspector":
            return app
    return None


def find(node, role, name=None):
    if node is None:
        return None
    if node.getRoleName() == role and (name is None or node.name == name):
        return node
    if node.getRoleName() == "tree":
        return None
    for child in node:
        found = find(child, role, name)
        if found:
            return found
    return None


def cell(tree, name):
    for child in tree:
        if child is not None and child.name == name:
            return child
    return None


def text(node):
    return node.queryText().getText(0, -1)


def act(node, action):
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if action not in names:
        say("%s offers no %s, only %s" % (node.name, action, names))
        sys.exit(4)
    actions.doAction(names.index(action))


def changed(node, before):
    return lambda: text(node) != before and text(node)


environment = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
program = subprocess.Popen([inspector, "--package", package, "--select", "Sample1", form], env=environment)
try:
    app = wait_for("the inspector on the bus", application)
    tree = wait_for("the grid", lambda: find(app, "tree", "Properties"))
    say("grid %s, %d rows" % (tree.getRoleName(), tree.queryTable().nRows))

    width = wait_for("the Width row", lambda: cell(tree, "Width"))
    say("Width = " + text(width))
    width.queryEditableText().setTextContents("Width + 5")
    say("Width = " + wait_for("the new width", changed(width, "100")))

    height = cell(tree, "Height")
    height.queryValue().currentValue = 77
    say("Height = " + wait_for("the new height", changed(height, "50")))

    visible = cell(tree, "Visible")
    before = text(visible)
    act(visible, "Press")
    say("Visible = %s, then %s" % (before, wait_for("the toggled Boolean", changed(visible, before))))
    # A change made outside the row's own interface, by the window's Undo,
    # is read anew.
    act(find(app, "menu item", "Undo"), "Press")
    say("Undo: Visible = " + wait_for("the undone toggle", changed(visible, "False")))
    act(visible, "Press")
    say("Visible = " + wait_for("the toggle again", changed(visible, "True")))

    font = cell(tree, "Font")
    say("Font expanded: %s" % font.getState().contains(pyatspi.STATE_EXPANDED))
    act(font, "Toggle")
    size = wait_for("the Font's Size row", lambda: cell(tree, "Size"))
    say("Font expanded: %s" % font.getState().contains(pyatspi.STATE_EXPANDED))
    say("Size: " + size.description.split(".")[0])

    saved = os.stat(form).st_mtime_ns
    act(find(app, "menu item", "Save"), "Press")
    wait_for("the saved form", lambda: os.stat(form).st_mtime_ns != saved)
    say("saved")
finally:
    program.terminate()
    try:
        program.wait(10)
    except subprocess.TimeoutExpired:
        program.kill()
