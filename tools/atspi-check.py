#!/usr/bin/env python3
"""Starts the application, prints its accessible tree as an assistive tool
sees it over AT-SPI, presses "Convert" through its action and checks that
the convert dialog opened. Run by tools/atspi-check, which provides the X
server, the session bus and the temporary folders.

Usage: atspi-check.py PROGRAM [SCREENSHOT]
With SCREENSHOT (a .png path), first gives the window the X input focus
(there is no window manager to do it), presses Tab on the X server until
the "Download" tool button has the focus and saves a picture of the screen
(ImageMagick's import).
Exit status: 0 when the dialog opened, 1 otherwise."""
import os
import subprocess
import sys
import time

import pyatspi

DEADLINE_S = 30
INTERACTIVE = {"push button", "check box", "radio button", "combo box", "text", "password text",
               "spin button", "slider", "list", "table", "tree table", "tree", "link", "page tab"}


def wait_for(what, find):
    """The first non-empty answer of find within the deadline."""
    end = time.monotonic() + DEADLINE_S
    while time.monotonic() < end:
        found = find()
        if found:
            return found
        time.sleep(0.2)
    sys.exit(f"atspi-check: {what} did not appear within {DEADLINE_S} s")


def application_of(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:  # an application that went away meanwhile
            continue
    return None


def actions_of(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return []
    return [action.getName(i) for i in range(action.nActions)]


def walk(node, depth, out, faults):
    """Prints the showing part of the tree and collects unnamed controls."""
    states = node.getState()
    if not states.contains(pyatspi.STATE_SHOWING):
        return
    role = node.getRoleName()
    name = node.name or ""
    flags = [flag for state, flag in ((pyatspi.STATE_FOCUSABLE, "focusable"), (pyatspi.STATE_FOCUSED, "focused"),
                                      (pyatspi.STATE_ENABLED, "enabled")) if states.contains(state)]
    actions = actions_of(node)
    labels = [relation.getTarget(0).name for relation in node.getRelationSet()
              if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY and relation.getNTargets()]
    out.append(f"{'  ' * depth}{role} \"{name}\" [{', '.join(flags)}]"
               + (f" labelled by \"{labels[0]}\"" if labels else "")
               + (f" actions={actions}" if actions else "")
               + (f" description=\"{node.description}\"" if node.description else ""))
    if role in INTERACTIVE and not name and states.contains(pyatspi.STATE_ENABLED):
        faults.append(f"unnamed {role} under \"{node.parent.name if node.parent else ''}\"")
    if role in ("table", "tree table", "list", "tree", "combo box"):
        return  # rows and entries are the control's own business
    for child in node:
        if child is not None:
            walk(child, depth + 1, out, faults)


def find(node, role, name):
    if node.getRoleName() == role and node.name == name:
        return node
    for child in node:
        if child is not None:
            found = find(child, role, name)
            if found:
                return found
    return None


def windows(app):
    return [window for window in app if window is not None]


def screenshot(pid, main_window, path):
    window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(pid),
                             "--name", main_window.name], check=True, capture_output=True, text=True)
    subprocess.run(["xdotool", "windowfocus", "--sync", window.stdout.split()[0]], check=True)
    download = find(main_window, "push button", "Download")
    for _ in range(20):
        if download.getState().contains(pyatspi.STATE_FOCUSED):
            break
        subprocess.run(["xdotool", "key", "Tab"], check=True)
        time.sleep(0.2)  # the focus event reaches the registry after the key
    if not download.getState().contains(pyatspi.STATE_FOCUSED):
        sys.exit("atspi-check: Tab never reached \"Download\"")
    time.sleep(0.5)  # the repaint reaches the screen after the focus change
    subprocess.run(["import", "-window", "root", path], check=True)
    print(f"Tab reached \"Download\"; screenshot: {os.path.abspath(path)}")


def main():
    program = sys.argv[1]
    process = subprocess.Popen([program])
    try:
        app = wait_for("the application", lambda: application_of(process.pid))
        main_window = wait_for("the main window", lambda: next(
            (w for w in windows(app) if w.getState().contains(pyatspi.STATE_SHOWING)), None))
        lines, faults = [], []
        walk(main_window, 0, lines, faults)
        print(f"Application \"{app.name}\", {len(windows(app))} top-level windows; the shown one:")
        print("\n".join(lines))
        print(f"Unnamed enabled controls: {len(faults)}")
        for fault in faults:
            print(f"  {fault}")

        if len(sys.argv) > 2:
            screenshot(process.pid, main_window, sys.argv[2])

        convert = find(main_window, "push button", "Convert")
        if convert is None:
            print("No push button named \"Convert\"")
            return 1
        action = convert.queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        print(f"\"Convert\": description \"{convert.description}\", actions {names}")
        action.doAction(names.index("Press") if "Press" in names else 0)
        dialog = wait_for("the convert dialog", lambda: next(
            (w for w in windows(app)
             if w is not main_window and w.getState().contains(pyatspi.STATE_SHOWING)
             and find(w, "label", "Convert Video")), None))
        print(f"After pressing \"Convert\": the {dialog.getRoleName()} \"{dialog.name}\" is shown:")
        lines = []
        walk(dialog, 1, lines, faults)
        print("\n".join(lines))
        return 0
    finally:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


if __name__ == "__main__":
    sys.exit(main())
