#!/usr/bin/env python3
"""Reads one output of quorvane-check on standard input as a strict consumer would and exits
non-zero, naming the fault, when it is not what the documented contract says.

  strict_output.py json     one JSON object of schema version 1 (README, man page)
  strict_output.py plugin   one status line of the Monitoring Plugins with performance data
  strict_output.py history  the JSON of --history, version 1 (README, man page)
"""
import json
import re
import sys

# Control characters and the separators that end a line for some consumer.
FORBIDDEN = re.compile('[\x00-\x1f\x7f-\x9f\u2028\u2029]')


def fail(message):
    print(message, file=sys.stderr)
    sys.exit(1)


def check_text(where, text):
    try:
        text.encode('utf-8', 'strict')  # a lone surrogate from a \\ud800 escape fails here
    except UnicodeEncodeError as error:
        fail(f'{where}: not valid Unicode: {error}')
    if FORBIDDEN.search(text):
        fail(f'{where}: control or separator character in {text!r}')


def no_duplicates(pairs):
    keys = [key for key, _ in pairs]
    if len(keys) != len(set(keys)):
        fail(f'duplicate keys: {keys}')
    return dict(pairs)


def refuse_constant(name):
    fail(f'not JSON: {name}')


def number_or_null(where, value):
    if value is not None and (isinstance(value, bool) or not isinstance(value, (int, float))):
        fail(f'{where}: expected a number or null, got {value!r}')


def check_range(where, value, evaluated):
    if not evaluated:
        if value is not None:
            fail(f'{where}: expected null on UNKNOWN')
        return
    if not isinstance(value, dict) or set(value) != {'start', 'end', 'inside'}:
        fail(f'{where}: expected an object with start, end, inside: {value!r}')
    number_or_null(f'{where}.start', value['start'])
    number_or_null(f'{where}.end', value['end'])
    if not isinstance(value['inside'], bool):
        fail(f'{where}.inside: expected true or false')


def check_strings(where, value):
    """Every text in the document, keys included, before the schema is looked at."""
    if isinstance(value, str):
        check_text(where or 'document', value)
    elif isinstance(value, list):
        for index, item in enumerate(value):
            check_strings(f'{where}[{index}]', item)
    elif isinstance(value, dict):
        for key, item in value.items():
            check_text(f'{where}.{key} (key)', key)
            check_strings(f'{where}.{key}', item)


def check_json(data):
    text = data.decode('utf-8', 'strict')
    if not text.endswith('\n') or text.count('\n') != 1:
        fail('expected exactly one line')
    document = json.loads(text, object_pairs_hook=no_duplicates, parse_constant=refuse_constant)
    check_strings('', document)
    keys = {'version', 'domain', 'state', 'months', 'current', 'limit', 'percent', 'warning',
            'critical', 'forecast_bytes', 'cause'}
    if not isinstance(document, dict) or set(document) != keys:
        fail(f'expected exactly the keys {sorted(keys)}, got {sorted(document)}')
    if document['version'] != 1 or isinstance(document['version'], bool):
        fail('version is not 1')
    if document['state'] not in ('OK', 'WARNING', 'CRITICAL', 'UNKNOWN'):
        fail(f'unknown state {document["state"]!r}')
    evaluated = document['state'] != 'UNKNOWN'
    if not isinstance(document['domain'], str):
        fail('domain is not a string')
    check_text('domain', document['domain'])
    if not isinstance(document['months'], list):
        fail('months is not an array')
    for index, month in enumerate(document['months']):
        if not isinstance(month, dict) or set(month) != {'label', 'megabytes'}:
            fail(f'months[{index}]: expected label and megabytes')
        if not isinstance(month['label'], str) or len(month['label']) > 64:
            fail(f'months[{index}].label: not a string of at most 64 characters')
        check_text(f'months[{index}].label', month['label'])
        if month['megabytes'] is None:
            fail(f'months[{index}].megabytes is null')
        number_or_null(f'months[{index}].megabytes', month['megabytes'])
    for key in ('current', 'limit', 'percent'):
        number_or_null(key, document[key])
    if evaluated and (document['current'] is None or document['limit'] is None):
        fail('current and limit must be numbers when evaluated')
    if not evaluated and (document['current'] is not None or document['percent'] is not None
                          or document['months']):
        fail('current, percent must be null and months empty on UNKNOWN')
    forecast = document['forecast_bytes']
    number_or_null('forecast_bytes', forecast)
    if not evaluated and forecast is not None:
        fail('forecast_bytes must be null on UNKNOWN')
    if forecast is not None:
        # Whole bytes of a forecast in hundredths of a MB, never below the current month.
        if forecast != int(forecast) or forecast < document['current'] * 1000000 - 0.5:
            fail(f'forecast_bytes: {forecast!r} is no whole number of bytes at or above current')
    check_range('warning', document['warning'], evaluated)
    check_range('critical', document['critical'], evaluated)
    if evaluated:
        if document['cause'] is not None:
            fail('cause must be null unless UNKNOWN')
    else:
        if not isinstance(document['cause'], str) or not document['cause']:
            fail('cause must be a text on UNKNOWN')
        check_text('cause', document['cause'])


def check_history(data):
    text = data.decode('utf-8', 'strict')
    if not text.endswith('\n') or text.count('\n') != 1:
        fail('expected exactly one line')
    document = json.loads(text, object_pairs_hook=no_duplicates, parse_constant=refuse_constant)
    check_strings('', document)
    keys = {'version', 'domain', 'samples', 'cause'}
    if not isinstance(document, dict) or set(document) != keys:
        fail(f'expected exactly the keys {sorted(keys)}, got {sorted(document)}')
    if document['version'] != 1 or isinstance(document['version'], bool):
        fail('version is not 1')
    if not isinstance(document['domain'], str):
        fail('domain is not a string')
    if not isinstance(document['samples'], list):
        fail('samples is not an array')
    times = []
    for index, sample in enumerate(document['samples']):
        if not isinstance(sample, dict) or set(sample) != {'time', 'month', 'megabytes', 'limit'}:
            fail(f'samples[{index}]: expected time, month, megabytes and limit')
        if not isinstance(sample['time'], str) or not re.fullmatch(
                r'\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}Z', sample['time']):
            fail(f'samples[{index}].time: not a UTC time in ISO 8601: {sample["time"]!r}')
        times.append(sample['time'])
        if not isinstance(sample['month'], str) or len(sample['month']) > 64:
            fail(f'samples[{index}].month: not a string of at most 64 characters')
        for key in ('megabytes', 'limit'):
            if sample[key] is None:
                fail(f'samples[{index}].{key} is null')
            number_or_null(f'samples[{index}].{key}', sample[key])
    if times != sorted(times):
        fail('samples are not oldest first')
    if document['cause'] is not None and (not isinstance(document['cause'], str)
                                          or not document['cause'] or document['samples']):
        fail('cause must be null, or a text beside no samples')


def check_plugin(data):
    text = data.decode('utf-8', 'strict')
    if not text.endswith('\n'):
        fail('no final line feed')
    first = text.split('\n')[0]
    check_text('status line', first)
    match = re.fullmatch(r'QUORVANE (OK|WARNING|CRITICAL|UNKNOWN) - ([^|]*)(?: \| (.*))?', first)
    if not match:
        fail(f'not a status line: {first!r}')
    if match.group(3) is not None:
        value = r'[0-9]+(?:\.[0-9]+)?'
        threshold = rf'(?:@?(?:~|{value})?:?(?:{value})?)'
        perf = rf"[a-z]+={value}MB(?:;{threshold};{threshold};{value})?"
        if not re.fullmatch(rf'{perf}(?: {perf})*', match.group(3)):
            fail(f'bad performance data: {match.group(3)!r}')
    for line in text.split('\n')[1:-1]:
        check_text('long output', line)
        if '|' in line:
            fail(f'"|" in the long output: {line!r}')


if __name__ == '__main__':
    mode = sys.argv[1] if len(sys.argv) > 1 else ''
    payload = sys.stdin.buffer.read()
    try:
        checker = {'json': check_json, 'plugin': check_plugin, 'history': check_history}[mode]
    except KeyError:
        fail('usage: strict_output.py json|plugin|history')
    try:
        checker(payload)
    except (UnicodeDecodeError, ValueError) as error:
        fail(f'{mode}: {error}')
