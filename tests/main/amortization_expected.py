#!/usr/bin/env python3
"""Writes amortization_expected.h: a schedule worked out apart from the program.

The schedule's rules done by hand: 32-bit narrowing through struct round trips, cent rounding
in 64 bits, the payment formula, the month loop with its cap and overshoot adjustment, the
number text and the picture fields of the rows and totals. Run it again after changing the
case below; the header it writes is what the schedule tests compare with.
"""
import os
import struct, math
from decimal import Decimal, ROUND_HALF_UP, ROUND_HALF_EVEN, getcontext
getcontext().prec = 60

def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]

def cent(x):
    return math.floor(x * 100.0 + 0.5) / 100.0

def sig16(v):
    d = Decimal(v)
    if d == 0: return d
    e = d.adjusted()
    q = Decimal(1).scaleb(e - 15)
    return d.quantize(q, rounding=ROUND_HALF_EVEN)

def number_text(v, is32):
    p = 7 if is32 else 16
    neg = v < 0
    d = abs(sig16(v))
    if d == 0:
        return ' 0'
    e = d.adjusted()
    d = d.quantize(Decimal(1).scaleb(e - p + 1), rounding=ROUND_HALF_UP)
    # D x 10^k
    t = d.as_tuple()
    digits = ''.join(map(str, t.digits)).rstrip('0') or '0'
    k = t.exponent + (len(t.digits) - len(digits))
    n = len(digits)
    s = '-' if neg else ' '
    if abs(k) <= p and n + k <= p:
        if k >= 0:
            body = digits + '0' * k
        else:
            ip = digits[:n + k] if n + k > 0 else ''
            fp = digits[n + k:] if n + k > 0 else '0' * (-(n + k)) + digits
            body = ip + '.' + fp
    else:
        ex = n - 1 + k
        body = digits[0] + ('.' + digits[1:] if n > 1 else '') + ('E' if is32 else 'D') + ('+' if ex >= 0 else '-') + '%02d' % abs(ex)
    return s + body

def parse_picture(pic):
    parts = []  # ('lit', text) or ('num', intpos, thousands, haspoint, decimals) or ('str', w)
    i = 0; lit = ''
    while i < len(pic):
        c = pic[i]
        if c == '#' or (c == '.' and i + 1 < len(pic) and pic[i+1] == '#'):
            if lit: parts.append(('lit', lit)); lit = ''
            intpos = 0; th = False
            while i < len(pic) and pic[i] in '#,':
                intpos += 1; th = th or pic[i] == ','; i += 1
            hp = False; dec = 0
            if i < len(pic) and pic[i] == '.':
                hp = True; i += 1
                while i < len(pic) and pic[i] == '#':
                    dec += 1; i += 1
            parts.append(('num', intpos, th, hp, dec))
        elif c == '\\':
            j = i + 1
            while j < len(pic) and pic[j] == ' ': j += 1
            if j < len(pic) and pic[j] == '\\':
                if lit: parts.append(('lit', lit)); lit = ''
                parts.append(('str', j - i + 1)); i = j + 1
            else:
                lit += c; i += 1
        else:
            lit += c; i += 1
    if lit: parts.append(('lit', lit))
    return parts

def fmt_num(v, intpos, th, hp, dec, is32):
    neg = v < 0
    d = abs(sig16(v)).quantize(Decimal(1).scaleb(-dec), rounding=ROUND_HALF_UP)
    ip = int(d)
    frac = d - ip
    if ip >= 1:
        ds = str(ip)
        if th:
            g = []
            while len(ds) > 3: g.insert(0, ds[-3:]); ds = ds[:-3]
            g.insert(0, ds); ds = ','.join(g)
    else:
        ds = ''
    sign = '-' if neg else ''
    if ds == '' and intpos - len(sign) >= 1:
        ds = '0'
    need = len(sign) + len(ds)
    decs = ''
    if hp:
        fs = str(d.quantize(Decimal(1).scaleb(-dec)))
        decs = '.' + (fs.split('.')[1] if dec > 0 else '')
    if need <= intpos:
        return ' ' * (intpos - need) + sign + ds + decs
    if need - intpos <= 4:
        return '%' + sign + ds + decs
    # exponential: a sign position, intpos-1 digits before the point, the field's decimals
    mant_int = intpos - 1
    av = abs(sig16(v))
    sig = mant_int + dec
    e = av.adjusted() - (mant_int - 1)
    m = (av.scaleb(-e)).quantize(Decimal(1).scaleb(-dec), rounding=ROUND_HALF_UP)
    if m >= Decimal(10) ** mant_int:
        e += 1
        m = (av.scaleb(-e)).quantize(Decimal(1).scaleb(-dec), rounding=ROUND_HALF_UP)
    ms = ('%.' + str(dec) + 'f') % m if dec else str(int(m)) + ('.' if hp else '')
    ms = str(m) if dec else ms
    return '%' + ('-' if neg else ' ') + ms + ('E' if is32 else 'D') + ('+' if e >= 0 else '-') + '%02d' % abs(e)

def picture(pic, items):
    parts = parse_picture(pic)
    out = ''
    idx = 0
    items = list(items)
    # leading literal
    pi = 0
    def lits():
        nonlocal pi, out
        while pi < len(parts) and parts[pi][0] == 'lit':
            out += parts[pi][1]; pi += 1
    lits()
    for it in items:
        if pi >= len(parts):
            pi = 0; lits()
        f = parts[pi]; pi += 1
        if f[0] == 'num':
            v, is32 = it
            out += fmt_num(v, f[1], f[2], f[3], f[4], is32)
        else:
            out += (it + ' ' * f[1])[:f[1]]
        lits()
    return out

F = lambda v: (v, True)
D = lambda v: (v, False)
FEB = 1.03571428571

def payment_formula(P, i, n):
    return f32(i / (1.0 - (1.0 + i) ** (-n)) * P)

def run(P, rate, months, month, year2, typed=None, termLess=False, term=0.0, feb=False, printing=False):
    """Returns dict with rows (list of tuples) and totals."""
    yearly = f32(rate); amort = f32(months)
    i = f32(yearly / 1200.0)
    calc = f32(cent(payment_formula(P, i, amort)))
    accepted = typed is None
    pay = payment_formula(P, i, amort) if accepted else f32(typed)
    pay = f32(cent(pay))
    rowMonth = f32(month) - 1; rowYear = f32(year2)
    bal = P; itd = 0.0; ptd = 0.0; tip = f32(0.0)
    amortMonths = amort
    term = f32(term)
    if term > 0: amortMonths = term
    rowLimit = amortMonths
    rows = []
    no = 1.0
    fp = 0.0; mi = 0.0; mp = 0.0
    while no <= rowLimit:
        if rowMonth == 12: rowMonth = 1.0; rowYear += 1
        else: rowMonth += 1
        if rowYear >= 100: rowYear -= 100
        leap = feb and rowMonth == 2 and (rowYear % 4 == 0)
        x = f32(i * bal * FEB) if leap else f32(i * bal)
        mi = f32(cent(x))
        tip = f32(tip + mi)
        itd = itd + mi
        mp = f32(pay - mi)
        if not termLess and (mp > bal or no == amortMonths):
            mp = f32(bal); bal = 0.0
        else:
            bal = bal - mp
        ptd = ptd + mp
        fp = f32(mi + mp)
        if bal < -0.004999999888241291:
            fp = f32(mp + mi + bal); bal = 0.0; ptd = P
        rows.append(dict(no=no, m=rowMonth, y=rowYear, mi=mi, itd=itd, mp=mp, ptd=ptd, bal=bal, leap=leap))
        if printing and rowMonth == 12: itd = 0.0
        if bal == 0: break
        no += 1
    return dict(rows=rows, pay=pay, calc=calc, fp=fp, tip=tip, itd=itd, bal=bal, mi=mi, mp=mp,
                yearly=yearly, amort=amort, amortMonths=amortMonths, term=term, accepted=accepted, P=P)

SCREEN_ROW = " ###   ##/##  ##,###.## ##,###,###.##  ##,###.## ##,###,###.## ##,###,###.##"
PRINT_ROW = "###   ##/## ###,###.## ##,###,###.## ###,###.## ##,###,###.## ##,###,###.##"

def row_items(r):
    return [F(r['no']), F(r['m']), F(r['y']), F(r['mi']), D(r['itd']), F(r['mp']), D(r['ptd']), D(r['bal'])]

def screen_row(r): return picture(SCREEN_ROW, row_items(r))
def print_row(r): return picture(PRINT_ROW, row_items(r))

def printer_stream(res, preparer='', address='', client='', date='12-20-2026', termLess=False):
    L = []
    col4 = lambda s: L.append('   ' + s)
    L.append('\x1bN')
    if preparer:
        col4('Amortization Schedule prepared by:  ' + preparer)
        if address: col4(address)
        L.append('')
    if client:
        col4('For: ' + client); L.append('')
    if res['P'] >= 1000000:
        col4(picture("Repaying  ##,###,###.## at ##.##% interest amortized over #### months.", [D(res['P']), F(res['yearly']), F(res['amort'])]))
    else:
        col4(picture("Repaying  ###,###.## at ##.##% interest amortized over ### months.", [D(res['P']), F(res['yearly']), F(res['amort'])]))
    if termLess and res['term'] != 0:
        col4(picture("Monthly payment =  ##,###.##    (This loan's term is for  ### months only)", [F(res['pay']), F(res['term'])]))
    else:
        col4("Monthly payment = $" + number_text(res['pay'], True) + " " + "                               Date: " + date)
    col4('=' * 75)
    L.append('')
    col4("Pmt.                        Interest                 Principal")
    col4("No.   Mo/Yr   INTEREST      to Year    PRINCIPAL      to Date       BALANCE")
    col4('-' * 75)
    for r in res['rows']:
        col4(print_row(r))
        if r['m'] == 12: col4('-' * 75)
    L.append('')
    col4('=' * 75)
    L.append('')
    col4(picture("                                       Final payment =             #,###.##", [F(f32(res['mi'] + res['mp']))]))
    col4(picture("                                       Total interest paid =  ##,###,###.##", [F(res['tip'])]))
    col4(picture("                                       Total unpaid balance = ##,###,###.##", [D(res['bal'])]))
    L += [''] * 9
    L.append('\x1bN6')
    L.append('\x0c')
    return ''.join(s + '\r\n' for s in L)

def screen_totals(res, printing):
    a = picture("                                      Final Payment =              #,###.##", [F(res['fp'])])
    b = picture("                                      Total Interest Paid =   ##,###,###.##", [F(res['tip'])] if printing else [D(cent(res['itd']))])
    c = picture("                                      Unpaid Balance =        ##,###,###.##", [D(res['bal'])])
    return a, b, c


# ---- the case ----

def cstr(s):
    out = ''
    for ch in s:
        o = ord(ch)
        if ch == '"' or ch == '\\': out += '\\' + ch
        elif 32 <= o < 127: out += ch
        else: out += '\\x%02x""' % o
    return '"' + out + '"'
r = run(150000, 7.25, 240, 3, 96, printing=True)
s = printer_stream(r, preparer='Harbor Trust Co', address='12 Elm St Salem OR 97301', client='Ada Lovelace', date='07-04-2024')
lines = s.split('\r\n')[:-1]
rs = run(150000, 7.25, 240, 3, 96)
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'amortization_expected.h'), 'w') as f:
    f.write('#pragma once\n'
            '// 150,000 at 7.25 % over 240 months from March 1996, worked out apart from the program: every\n'
            '// 32-bit and 64-bit step, cent rounding and row picture done by hand in a script\n'
            '// (amortization_expected.py), not taken from a run.\n\n'
            'namespace amort_test {\n\n'
            '// The printout for Ada Lovelace by Harbor Trust Co (12 Elm St Salem OR 97301) on\n'
            '// 07-04-2024, one entry per printed line without its line end.\n'
            'inline const char* const kPrintout240[] = {\n')
    for l in lines: f.write('    ' + cstr(l) + ',\n')
    f.write('};\n\n// The 240 detail rows of the same loan on the screen only (interest to date never restarts).\n'
            'inline const char* const kScreenRows240[] = {\n')
    for x in rs['rows']: f.write('    ' + cstr(screen_row(x)) + ',\n')
    f.write('};\n\n}  // namespace amort_test\n')
