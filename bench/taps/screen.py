"""The virtual display as the benchmark sees it: taps sent through XTest and
the screen watched through the DAMAGE extension, whose events say where and
when any window drew."""

import os
import select
import struct
import sys
import time
import zlib

from Xlib import X, display
from Xlib.ext import damage, xtest

# A text cursor blinking in a field is redrawn every half second, whatever
# the tap did; Qt repaints a strip about ten pixels wide around it.
_CURSOR_WIDTH = 12


class Screen:
    def __init__(self, name):
        self.display = display.Display(name)
        if not self.display.has_extension('DAMAGE') or not self.display.has_extension('XTEST'):
            raise RuntimeError(f'{name}: the X server lacks DAMAGE or XTEST')
        self.display.damage_query_version()
        self.root = self.display.screen().root
        self.root.damage_create(damage.DamageReportRawRectangles)
        self.display.sync()
        self._event_base = self.display.extension_event.DamageNotify
        self.size = (self.display.screen().width_in_pixels, self.display.screen().height_in_pixels)

    def _drawings(self, until):
        """Yields the arrival time of each drawing until the monotonic time
        `until`, or returns when nothing arrived by then."""
        while True:
            while self.display.pending_events():
                event = self.display.next_event()
                if event.type == self._event_base and event.area.width > _CURSOR_WIDTH:
                    if os.environ.get('TAP_DEBUG'):
                        a = event.area
                        print(f'  drawn {time.monotonic():.3f} {a.x},{a.y} {a.width}x{a.height}', file=sys.stderr)
                    yield time.monotonic()
            left = until - time.monotonic()
            if left <= 0:
                return
            readable, _, _ = select.select([self.display.fileno()], [], [], left)
            if not readable:
                return

    def settle(self, quiet=0.25, limit=20.0):
        """Waits until nothing has been drawn for `quiet` seconds; returns the
        time of the last drawing (None when nothing was drawn)."""
        last = None
        give_up = time.monotonic() + limit
        while True:
            drawn = None
            for drawn in self._drawings(min(give_up, time.monotonic() + quiet)):
                last = drawn
                break
            if drawn is None or time.monotonic() >= give_up:
                return last

    def move(self, x, y):
        xtest.fake_input(self.display, X.MotionNotify, x=int(x), y=int(y))
        self.display.sync()

    def tap(self, x, y, quiet=0.25):
        """A finger's tap at (x, y): the pointer is brought there first and
        the screen left to settle (hover effects), then pressed and released.
        Returns the milliseconds from the release to the last drawing it
        caused, 0 when the release caused none."""
        self.move(x, y)
        self.settle(quiet)
        xtest.fake_input(self.display, X.ButtonPress, 1)
        self.display.sync()
        time.sleep(0.03)
        # What the press itself drew (a button going down) is not the tap's work.
        for _ in self._drawings(time.monotonic()):
            pass
        xtest.fake_input(self.display, X.ButtonRelease, 1)
        self.display.sync()
        released = time.monotonic()
        if os.environ.get('TAP_DEBUG'):
            print(f'released {released:.3f} at {x:.0f},{y:.0f}', file=sys.stderr)
        last = self.settle(quiet)
        if last is None or last < released:
            return 0.0
        return (last - released) * 1000.0

    def key(self, keysym_name):
        from Xlib import XK
        code = self.display.keysym_to_keycode(XK.string_to_keysym(keysym_name))
        xtest.fake_input(self.display, X.KeyPress, code)
        xtest.fake_input(self.display, X.KeyRelease, code)
        self.display.sync()

    def save_png(self, path):
        """The whole screen as a PNG, to see what a failed run left."""
        width, height = self.size
        data = self.root.get_image(0, 0, width, height, X.ZPixmap, 0xffffffff).data
        rows = b''.join(b'\0' + bytes(b for px in range(width)
                                       for b in (data[(y * width + px) * 4 + 2], data[(y * width + px) * 4 + 1],
                                                 data[(y * width + px) * 4]))
                        for y in range(height))

        def chunk(kind, body):
            return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))
        with open(path, 'wb') as f:
            f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)) +
                    chunk(b'IDAT', zlib.compress(rows, 6)) + chunk(b'IEND', b''))
