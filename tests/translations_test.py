#!/usr/bin/env python3
"""Every translation is complete and up to date with the sources.

Runs lupdate over the sources into a scratch file and checks that each text it finds is in
every translations/*.ts, translated (each plural form too), and that every placeholder of the
English text is kept. Usage: translations_test.py LUPDATE SOURCE_DIR
"""
import glob
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET


def messages(path):
    found = {}
    for context in ET.parse(path).getroot().iter('context'):
        name = context.findtext('name')
        for message in context.iter('message'):
            comment = message.findtext('comment') or ''
            found[(name, message.findtext('source'), comment)] = message
    return found


def placeholders(text):
    return sorted(set(re.findall(r'%L?(?:\d+|n)', text or '')))


def main():
    lupdate, root = sys.argv[1], sys.argv[2]
    sources = [p for p in glob.glob(os.path.join(root, 'Tovik', '**', '*'), recursive=True)
               if p.endswith(('.cpp', '.h'))] + [os.path.join(root, 'packaging', 'desktopentrytexts.h')]
    with tempfile.TemporaryDirectory() as scratch:
        fresh = os.path.join(scratch, 'fresh.ts')
        listing = os.path.join(scratch, 'sources.lst')
        with open(listing, 'w') as f:
            f.write('\n'.join(sources))
        subprocess.run([lupdate, '-silent', '-no-obsolete', '-locations', 'none', '@' + listing, '-ts', fresh],
                       check=True)
        wanted = messages(fresh)
    if len(wanted) < 50:
        print(f'lupdate found only {len(wanted)} texts: are the sources there?')
        return 1
    faults = []
    translations = sorted(glob.glob(os.path.join(root, 'translations', '*.ts')))
    if not translations:
        faults.append('no translations/*.ts')
    for path in translations:
        have = messages(path)
        name = os.path.basename(path)
        for key, fresh_message in wanted.items():
            context, source, _ = key
            message = have.get(key)
            where = f'{name}: {context}: {source!r}'
            if message is None:
                faults.append(f'{where} is missing (run the update_translations target)')
                continue
            translation = message.find('translation')
            if translation.get('type') in ('unfinished', 'obsolete', 'vanished'):
                faults.append(f'{where} is {translation.get("type")}')
                continue
            forms = [f.text or '' for f in translation.iter('numerusform')] if message.get('numerus') == 'yes' \
                else [translation.text or '']
            for form in forms:
                if not form.strip():
                    faults.append(f'{where} has an empty translation')
                elif placeholders(form) != placeholders(source):
                    faults.append(f'{where}: {form!r} does not keep the placeholders {placeholders(source)}')
    for fault in faults:
        print(fault)
    print(f'{len(wanted)} texts, {len(translations)} translation(s), {len(faults)} fault(s)')
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main())
