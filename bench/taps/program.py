"""The program as a screen reader sees it: its windows and controls found by
their accessible roles and names over AT-SPI, with their places on the
screen."""

import time

import pyatspi

# Rows and cells of grids are many and never needed to find a control.
_LEAF_ROLES = {'table', 'tree table', 'list', 'tree'}


class NotFound(RuntimeError):
    pass


def walk(node, depth=0):
    yield node
    if depth > 40 or node.getRoleName() in _LEAF_ROLES:
        return
    for child in node:
        if child is not None:
            yield from walk(child, depth + 1)


class Program:
    def __init__(self, name='TavloraFree', timeout=30.0):
        give_up = time.monotonic() + timeout
        self.app = None
        while self.app is None:
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == name:
                    self.app = app
            if self.app is None:
                if time.monotonic() > give_up:
                    raise NotFound(f'{name} did not show up on the accessibility bus')
                time.sleep(0.1)

    def windows(self):
        return [w for w in self.app if w is not None]

    def window(self, name, timeout=10.0):
        return self.wait(lambda: next((w for w in self.windows() if w.name == name and _showing(w)), None),
                         f'window "{name}"', timeout)

    def find(self, within, role, name, timeout=10.0):
        def look():
            for node in walk(within):
                if node.getRoleName() == role and node.name == name and _showing(node):
                    return node
            return None
        return self.wait(look, f'{role} "{name}"', timeout)

    def find_all(self, within, role):
        return [n for n in walk(within) if n.getRoleName() == role and _showing(n)]

    @staticmethod
    def wait(look, what, timeout=10.0):
        give_up = time.monotonic() + timeout
        while True:
            found = look()
            if found is not None:
                return found
            if time.monotonic() > give_up:
                raise NotFound(f'{what} not found')
            time.sleep(0.05)


def _showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def extents(node):
    """Where a control stands on the screen: x, y, width, height."""
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return e.x, e.y, e.width, e.height


def centre(node):
    x, y, width, height = extents(node)
    return x + width / 2, y + height / 2


def text_of(node):
    return node.queryText().getText(0, -1)


def set_text(node, text):
    node.queryEditableText().setTextContents(text)


def dump(node, depth=0, out=print):
    try:
        e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        place = (e.x, e.y, e.width, e.height)
    except Exception:
        place = None
    out('  ' * depth + f'{node.getRoleName()} "{node.name}" {place}')
    if node.getRoleName() in _LEAF_ROLES:
        out('  ' * (depth + 1) + f'... {node.childCount} children')
        return
    for child in node:
        if child is not None:
            dump(child, depth + 1, out)
