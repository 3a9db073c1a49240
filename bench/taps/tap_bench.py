#!/usr/bin/python3
"""The counter at the speed of sight: the real program on a virtual display,
driven as a waiter drives it, a tap at a time, and each tap timed from its
release to the last thing it drew on the screen.

    dbus-run-session -- bench/taps/tap_bench.py --bin=BUILD/bin --database=LARGE.fdb
                        [--rounds=N] [--size=1366x768] [--table_out=FILE] [--log=FILE]
                        [--picture=PNG] [--in_memory]

The database is copied first and never written. A commit writes its pages
to the disk before the command returns (the database's forced writes), so
the actions that commit wait for the disk; --in_memory puts the copy in
/dev/shm and shows what is left for the windows. The program runs from a
folder of its own (the executable linked into it, the shipped layouts and
templates, a database.txt naming the copy), on an Xvfb display of the given
size, with its accessibility bridge on: the controls are found the way a
screen reader finds them, by role and name, and tapped at their centre
through XTest. The screen is watched through the X server's DAMAGE events:
a tap has settled when nothing has been drawn for a quarter of a second, and
its time is that of the last drawing after the release (a text cursor's
blink is not counted). Each tap's outcome is checked through the
accessibility tree, so a tap that did nothing fails the run instead of
counting as fast.

Each round opens a bill on a free table, picks three products, presses
"Artı" twice, types a quantity and "Tamam", saves, gives a discount, moves
the bill to another free table and collects it (cash, card and part
payment in turn); every fifth round closes the panel and opens it again.
Appends one line per action to the summary table (tab-separated: work,
ours, raw, ratio, target, met) or prints it. TAP_DEBUG=1 prints every
release and every drawing with its time and place on standard error, to see
where a slow tap's time went.
"""

import argparse
import math
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from program import NotFound, Program, centre, extents, set_text, text_of, walk  # noqa: E402
from screen import Screen  # noqa: E402

TARGET_MS = 50.0
HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, '..', '..'))


def free_tables(database):
    """The tables without an open bill, in the panel's order, as the
    database holds them before the program starts."""
    sql = ("set list on; select MASA_ADI from MASA where ACIK_KAPALI = 1 order by MASA_ID;\n")
    out = subprocess.run(['isql-fb', '-q', '-ch', 'UTF8', '-u', 'SYSDBA', database],
                         input=sql, capture_output=True, text=True, check=True).stdout
    return [line.split(None, 1)[1].strip() for line in out.splitlines() if line.startswith('MASA_ADI')]


def percentile(values, p):
    """The nearest rank: the smallest value that p % of the values do not
    exceed (of 20 taps, the 19th)."""
    ordered = sorted(values)
    rank = max(1, math.ceil(p / 100.0 * len(ordered)))
    return ordered[rank - 1]


class Counter:
    """The waiter's side: taps timed and checked, their times kept by action."""

    def __init__(self, screen, program, log):
        self.screen = screen
        self.program = program
        self.times = {}
        self.log = log

    def tap(self, action, node, check=None):
        ms = self.screen.tap(*centre(node))
        if check is not None:
            Program.wait(lambda: True if check() else None, f'the outcome of "{action}"', 10.0)
        self.times.setdefault(action, []).append(ms)
        self.log.write(f'{action}\t{ms:.1f}\n')
        self.log.flush()
        return ms

    def button(self, window, name):
        return self.program.find(window, 'push button', name)

    def window_shown(self, name):
        return lambda: any(w.name == name for w in self.program.windows())

    def window_gone(self, name):
        return lambda: not any(w.name == name for w in self.program.windows())


def value_label(program, window, caption):
    """The label that shows a value under its caption: the second of the
    two labels that carry the caption's name."""
    return [n for n in program.find_all(window, 'label') if n.name == caption][-1]


def visible_within(node, frame, top=None):
    x, y, w, h = extents(node)
    fx, fy, fw, fh = extents(frame)
    return w > 0 and y >= (fy if top is None else top) and y + h <= fy + fh and x >= fx and x + w <= fx + fw


def rows_in_sight(grid):
    """The cells of a grid a finger can reach: wholly inside it and below
    its column headers (a tap there would sort the list)."""
    children = list(grid)
    top = max((y + h for x, y, w, h in (extents(c) for c in children if c.getRoleName() == 'table column header')),
              default=None)
    return [c for c in children if c.getRoleName() == 'table cell' and visible_within(c, grid, top)]


def grid_of(program, window, name):
    """The table of the named grid in a window."""
    holder = program.find(window, 'filler', name)
    return Program.wait(lambda: next((c for c in holder if c is not None and c.getRoleName() == 'table'), None),
                        f'the table of "{name}"')


def line_count(program, window):
    """Rows of the bill's lines list: its cells over its columns."""
    grid = grid_of(program, window, 'Adisyon hareketleri')
    headers = sum(1 for c in grid if c.getRoleName() == 'table column header')
    cells = sum(1 for c in grid if c.getRoleName() == 'table cell')
    return cells // headers if headers else 0


def run_rounds(counter, program, screen, tables, rounds):
    main = program.window('Tavlora Free ')
    counter.tap('open the panel', counter.button(main, 'Adisyon Paneli'), counter.window_shown('Adisyon Paneli'))
    panel = program.window('Adisyon Paneli')
    payments = ['Nakit Tahsilat', 'Kart Tahsilat', 'Kısmı Tahsilat']
    discounts = ['Yüzde', 'Tutar']
    for round_no in range(rounds):
        band = program.find(panel, 'frame', 'Masalar')
        free = [program.find(band, 'push button', name) for name in tables]
        shown = [b for b in free if visible_within(b, band)]
        if len(shown) < 2:
            raise NotFound('fewer than two free tables in sight on the panel')
        table, target = shown[round_no % len(shown)], shown[(round_no + 1) % len(shown)]
        table_name, target_name = table.name, target.name

        counter.tap('click a table', table, lambda: table.description == 'Seçili masa')
        counter.tap('"Yeni Adisyon" to order entry', counter.button(panel, 'Yeni Adisyon'),
                    counter.window_shown('F_Adisyon'))
        entry = program.window('F_Adisyon')
        grid = grid_of(program, entry, 'Ürünler')
        for pick in range(3):
            before = line_count(program, entry)
            # The list may have scrolled to its current row since the last pick.
            cells = rows_in_sight(grid)
            counter.tap('pick a product', cells[(round_no + pick) % len(cells)],
                        lambda: line_count(program, entry) == before + 1)
        amount = value_label(program, entry, 'Tutar')
        quantity = value_label(program, entry, 'Miktar')
        for _ in range(2):
            before = text_of(amount)
            counter.tap('"+" on a line', counter.button(entry, 'Artı'), lambda: text_of(amount) != before)
        counter.tap('keypad digit', counter.button(entry, '5'), lambda: text_of(quantity) == '5')
        before = text_of(amount)
        counter.tap('keypad "Tamam"', counter.button(entry, 'Tamam'), lambda: text_of(amount) != before)
        counter.tap('"Kaydet" back to the panel', counter.button(entry, 'Kaydet'), counter.window_gone('F_Adisyon'))

        # The discount menu opens on the press; its item is taken with the keys.
        screen.tap(*centre(counter.button(panel, 'İskonto')))
        kind = discounts[round_no % 2]
        for _ in range(1 + (kind == 'Tutar')):
            screen.key('Down')
        screen.key('Return')
        box = Program.wait(lambda: next((w for w in program.windows() if w.name not in
                                         ('Tavlora Free ', 'Adisyon Paneli')), None), 'the discount box')
        field = Program.wait(lambda: next((n for n in walk(box) if n.getRoleName() == 'text'), None),
                             'the discount box\'s field')
        counter.tap('discount box: keypad digit', counter.button(box, '5'), lambda: text_of(field) == '5')
        counter.tap(f'discount "{kind}": "Tamam"', counter.button(box, 'Tamam'), counter.window_gone(box.name))

        counter.tap('"Masa Degiştir" window', counter.button(panel, 'Masa Degiştir'),
                    counter.window_shown('Masa Degistir'))
        move = program.window('Masa Degistir')
        combo = Program.wait(lambda: next((n for n in walk(move) if n.getRoleName() == 'combo box'), None),
                             'the table list of the move window')
        _choose(screen, program, combo, target_name)
        counter.tap('move the bill: "Tamam"', counter.button(move, 'Tamam'), counter.window_gone('Masa Degistir'))

        payment = payments[round_no % 3]
        if payment == 'Kısmı Tahsilat':
            screen.tap(*centre(counter.button(panel, payment)))
            box = program.window('Kasa')
            for digit in '10':
                screen.tap(*centre(counter.button(box, digit)))
            counter.tap('"Kısmı Tahsilat": "Tamam"', counter.button(box, 'Tamam'), counter.window_gone('Kasa'))
        else:
            due = value_label(program, panel, 'Tutar')
            counter.tap(f'"{payment}"', counter.button(panel, payment), lambda: text_of(due) == '')
        tables = [n for n in tables if n != table_name]
        tables.append(table_name)

        if round_no % 5 == 4:
            screen.tap(*centre(counter.button(panel, 'Çıkış')))
            Program.wait(lambda: True if counter.window_gone('Adisyon Paneli')() else None, 'the panel closing')
            counter.tap('open the panel', counter.button(main, 'Adisyon Paneli'),
                        counter.window_shown('Adisyon Paneli'))
            panel = program.window('Adisyon Paneli')


def _choose(screen, program, combo, name):
    """Chooses `name` in a combo box with the keys: a press of Home, then
    Down until it shows."""
    screen.tap(*centre(combo))
    screen.key('Escape')
    screen.key('Home')
    for _ in range(200):
        if combo.name == name:
            return
        screen.key('Down')
        time.sleep(0.02)
    raise NotFound(f'table "{name}" in the move window')


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument('--bin', required=True)
    parser.add_argument('--database', required=True)
    parser.add_argument('--rounds', type=int, default=20)
    parser.add_argument('--size', default='1366x768')
    parser.add_argument('--table_out')
    parser.add_argument('--log')
    parser.add_argument('--picture', help='where to save the screen when a tap fails')
    parser.add_argument('--in_memory', action='store_true',
                        help='keep the database copy in /dev/shm: the taps without the disk\'s writes')
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix='tavlora-taps-', dir='/dev/shm' if args.in_memory else None)
    xvfb = program = None
    try:
        database = os.path.join(work, 'taps.fdb')
        shutil.copyfile(args.database, database)
        tables = free_tables(database)
        folder = os.path.join(work, 'program')
        os.makedirs(os.path.join(folder, 'rapor'))
        shutil.copytree(os.path.join(SOURCE, 'ini'), os.path.join(folder, 'ini'))
        for name in os.listdir(os.path.join(SOURCE, 'rapor')):
            shutil.copy(os.path.join(SOURCE, 'rapor', name), os.path.join(folder, 'rapor'))
        executable = os.path.join(folder, 'TavloraFree')
        # Linked, not symlinked: the program looks for its files beside the
        # path it was started by.
        try:
            os.link(os.path.join(args.bin, 'TavloraFree'), executable)
        except OSError:
            shutil.copy(os.path.join(args.bin, 'TavloraFree'), executable)
        with open(os.path.join(folder, 'database.txt'), 'w') as f:
            f.write(database + '\n')

        display = f':{100 + os.getpid() % 400}'
        xvfb = subprocess.Popen(['Xvfb', display, '-screen', '0', f'{args.size}x24', '-nolisten', 'tcp'],
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        screen = None
        give_up = time.monotonic() + 10
        while screen is None:
            try:
                screen = Screen(display)
            except Exception:
                if time.monotonic() > give_up:
                    raise
                time.sleep(0.05)
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM='xcb', QT_LINUX_ACCESSIBILITY_ALWAYS_ON='1')
        program = subprocess.Popen([executable], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.environ['DISPLAY'] = display
        app = Program()
        login = app.window('Giriş', timeout=30)
        set_text(app.find(login, 'text', 'Kullanıcı'), 'admin')
        set_text(app.find(login, 'password text', 'Şifre'), '1234')
        screen.tap(*centre(app.find(login, 'push button', 'Giriş')))

        log = open(args.log, 'w') if args.log else open(os.devnull, 'w')
        counter = Counter(screen, app, log)
        try:
            run_rounds(counter, app, screen, tables, args.rounds)
        except Exception:
            if args.picture:
                screen.save_png(args.picture)
            raise
        log.close()
    finally:
        for process in (program, xvfb):
            if process is not None:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()
        shutil.rmtree(work, ignore_errors=True)

    lines = []
    for action, times in counter.times.items():
        p95 = percentile(times, 95)
        where = ', database in memory' if args.in_memory else ''
        work = f'tap to screen ({args.size}{where}): {action}, 95th pct of {len(times)}'
        lines.append(f'{work}\t{p95:.1f} ms\t\t\t< {TARGET_MS:.0f} ms\t{"yes" if p95 < TARGET_MS else "NO"}\n')
    if args.table_out:
        with open(args.table_out, 'a') as f:
            f.writelines(lines)
    else:
        sys.stdout.writelines(lines)


if __name__ == '__main__':
    main()
