#!/usr/bin/env python3
"""The README's monitoring examples, taken out of README.md as written and run:

- the JSON examples (the check's and that of --history) against the documented schema
  (strict_output.py),
- the Icinga 2 objects with `icinga2 daemon -C` (Debian's icinga2),
- the two systemd units with `systemd-analyze verify`,
- the service's command under /bin/sh against a loopback statistics server, with the check's
  path, the password file and the collector's folder put in; what it writes is read with
  `promtool check metrics`.

A missing tool fails the test: scripts/install-deps.sh installs them.

  readme_examples.py README.md QUORVANE_CHECK WORKED_EXAMPLE_HTML
"""
import base64
import http.server
import os
import re
import shlex
import subprocess
import sys
import tempfile
import threading

LOGIN = 'kunde'
PASSWORD = 'geheim-Pw7'


def fail(message):
    print(f'FAIL: {message}', file=sys.stderr)
    sys.exit(1)


def code_blocks(readme):
    """The indented code blocks of the check's section, each as one text."""
    text = open(readme, encoding='utf-8').read()
    start = text.index('## The check for cron and monitoring')
    end = text.index('\n## ', start + 1)
    blocks, current = [], []
    for line in text[start:end].split('\n'):
        if line.startswith('    ') or (current and line == ''):
            current.append(line[4:])
        else:
            if current:
                blocks.append('\n'.join(current).strip('\n') + '\n')
            current = []
    if current:
        blocks.append('\n'.join(current).strip('\n') + '\n')
    return blocks


def the_block(blocks, marker):
    found = [block for block in blocks if marker in block]
    if len(found) != 1:
        fail(f'expected one code block with {marker!r} in the README, found {len(found)}')
    return found[0]


def run(arguments, **kwargs):
    try:
        return subprocess.run(arguments, capture_output=True, text=True, timeout=120, **kwargs)
    except FileNotFoundError:
        fail(f'{arguments[0]} is not installed (scripts/install-deps.sh installs it)')


def check_json_example(block, mode='json'):
    script = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'strict_output.py')
    result = run([sys.executable, script, mode], input=block)
    if result.returncode != 0:
        fail(f'the README JSON example ({mode}) does not follow the schema:\n{result.stderr}')
    print(f'the README JSON example ({mode}) follows the schema')


def check_icinga(block, folder):
    with open(os.path.join(folder, 'objects.conf'), 'w', encoding='utf-8') as objects:
        objects.write(block)
    main = os.path.join(folder, 'icinga2.conf')
    with open(main, 'w', encoding='utf-8') as config:
        # What Debian's /etc/icinga2 gives every configuration: the plugin folder, the
        # template library and the plugins' commands.
        config.write('const PluginDir = "/usr/lib/nagios/plugins"\n'
                     'include <itl>\ninclude <plugins>\ninclude "objects.conf"\n')
    for name in ('objects.conf', 'icinga2.conf'):
        os.chmod(os.path.join(folder, name), 0o644)
    result = run(['icinga2', 'daemon', '-C', '-c', main])
    output = result.stdout + result.stderr
    if result.returncode != 0 or 'critical/' in output:
        fail(f'icinga2 daemon -C refused the README objects:\n{output[-6000:]}')
    for expected in ('Instantiated 1 Service', 'Instantiated 1 Host'):
        if expected not in output:
            fail(f'icinga2 did not find the README objects ({expected}):\n{output}')
    print('icinga2 daemon -C: the README objects are valid')


def systemd_units(block, folder):
    units, name = {}, None
    for line in block.split('\n'):
        header = re.fullmatch(r'# /etc/systemd/system/(\S+)', line)
        if header:
            name = header.group(1)
            units[name] = []
        elif line.startswith('# '):
            name = None  # a shell line such as "# systemctl enable …"
        elif name:
            units[name].append(line)
    paths = []
    for unit, lines in units.items():
        path = os.path.join(folder, unit)
        with open(path, 'w', encoding='utf-8') as file:
            file.write('\n'.join(lines).strip('\n') + '\n')
        paths.append(path)
    if sorted(units) != ['quorvane-traffic.service', 'quorvane-traffic.timer']:
        fail(f'expected the service and the timer in the README, found {sorted(units)}')
    return paths


def check_systemd(paths):
    result = run(['systemd-analyze', 'verify', *paths])
    output = result.stdout + result.stderr
    # Units of the machine itself may draw remarks; those about ours may not.
    ours = [line for line in output.splitlines() if 'quorvane' in line]
    if result.returncode != 0 or ours:
        fail(f'systemd-analyze verify refused the README units:\n{output}')
    print('systemd-analyze verify: the README units are valid')


class StatisticsHandler(http.server.BaseHTTPRequestHandler):
    page = b''

    def do_GET(self):
        expected = 'Basic ' + base64.b64encode(f'{LOGIN}:{PASSWORD}'.encode()).decode()
        if self.path != '/logs/traffic.html':
            self.send_error(404)
        elif self.headers.get('Authorization') != expected:
            self.send_response(401)
            self.send_header('WWW-Authenticate', 'Basic realm="Statistik"')
            self.send_header('Content-Length', '0')
            self.end_headers()
        else:
            self.send_response(200)
            self.send_header('Content-Type', 'text/html; charset=utf-8')
            self.send_header('Content-Length', str(len(self.page)))
            self.end_headers()
            self.wfile.write(self.page)

    def log_message(self, *arguments):
        pass


def run_service_command(service, check, page, folder):
    exec_line = [line for line in open(service, encoding='utf-8') if line.startswith('ExecStart=')]
    if len(exec_line) != 1:
        fail('the README service has no single ExecStart line')
    words = shlex.split(exec_line[0][len('ExecStart='):])
    if words[:2] != ['/bin/sh', '-c'] or len(words) != 3:
        fail(f'expected ExecStart=/bin/sh -c \'…\', found {words}')
    command = words[2]

    StatisticsHandler.page = open(page, 'rb').read()
    server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), StatisticsHandler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    try:
        password_file = os.path.join(folder, 'www.example.org.pw')
        with open(password_file, 'w', encoding='utf-8') as file:
            file.write(PASSWORD + '\n')
        os.chmod(password_file, 0o600)
        collector = os.path.join(folder, 'node-exporter')
        os.mkdir(collector)
        for old, new in (('/usr/local/bin/quorvane-check', check),
                         ('/etc/quorvane/www.example.org.pw', password_file),
                         ('/var/lib/prometheus/node-exporter', collector),
                         ('-H www.example.org', f'-H 127.0.0.1:{server.server_port}')):
            if old not in command:
                fail(f'the README service command has no {old!r}: {command}')
            command = command.replace(old, shlex.quote(new) if old[0] == '/' else new)
        environment = {key: value for key, value in os.environ.items()
                       if key.lower() not in ('http_proxy', 'https_proxy', 'all_proxy',
                                              'no_proxy', 'display', 'wayland_display',
                                              'quorvane_password')}
        environment['HOME'] = folder
        environment['XDG_CONFIG_HOME'] = os.path.join(folder, '.config')
        environment['XDG_DATA_HOME'] = os.path.join(folder, '.local', 'share')
        result = run(['/bin/sh', '-c', command], env=environment)
        if result.returncode != 0:
            fail(f'the README service command failed:\n{result.stdout}{result.stderr}')
        # The service user's history holds the check (no page is fetched for this).
        history = run([check, '--history', '-H', f'127.0.0.1:{server.server_port}'],
                      env=environment)
        lines = history.stdout.splitlines()
        if history.returncode != 0 or len(lines) != 2 or '\t1234.56\t1300' not in lines[1]:
            fail(f'the service user\'s history does not hold the check:\n{history.stdout}'
                 f'{history.stderr}')
    finally:
        server.shutdown()
    files = sorted(os.listdir(collector))
    if files != ['quorvane.prom']:
        fail(f'expected only quorvane.prom in the collector folder, found {files}')
    metrics = open(os.path.join(collector, 'quorvane.prom'), encoding='utf-8').read()
    result = run(['promtool', 'check', 'metrics'], input=metrics)
    if result.returncode != 0:
        fail(f'promtool check metrics refused the file:\n{result.stdout}{result.stderr}\n{metrics}')
    if not re.search(r'^quorvane_check_success\{domain="127\.0\.0\.1:\d+"\} 1$', metrics, re.M):
        fail(f'the check did not succeed:\n{metrics}')
    print('the README service command writes metrics that promtool takes')


def main():
    if len(sys.argv) != 4:
        fail('usage: readme_examples.py README.md QUORVANE_CHECK WORKED_EXAMPLE_HTML')
    readme, check, page = sys.argv[1:]
    blocks = code_blocks(readme)
    with tempfile.TemporaryDirectory() as folder:
        icinga = os.path.join(folder, 'icinga')
        units = os.path.join(folder, 'units')
        service = os.path.join(folder, 'service')
        for sub in (icinga, units, service):
            os.mkdir(sub)
        # icinga2 reads its configuration as its own user (nagios), not as root.
        os.chmod(folder, 0o755)
        os.chmod(icinga, 0o755)
        check_json_example(the_block(blocks, '"months":'))
        check_json_example(the_block(blocks, '"samples":'), 'history')
        check_icinga(the_block(blocks, 'object CheckCommand "quorvane"'), icinga)
        paths = systemd_units(the_block(blocks, '# /etc/systemd/system/'), units)
        check_systemd(paths)
        run_service_command(paths[0] if paths[0].endswith('.service') else paths[1], check,
                            page, service)
    print('the README monitoring examples run as written')


if __name__ == '__main__':
    main()
