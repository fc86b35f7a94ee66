#!/usr/bin/env python3
"""Reads what plumwick-cli ics-export writes with an independent reader
(Python's icalendar) and checks the fields.

usage: check_ics_export.py PLUMWICK_CLI FIXTURE_DIR
"""
import datetime
import os
import subprocess
import sys
import tempfile

import icalendar

UTC = datetime.timezone.utc
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def run(cli, *args):
    done = subprocess.run([cli, *args], capture_output=True, text=True, timeout=60)
    if done.returncode != 0:
        sys.exit(f"plumwick-cli {' '.join(args)} failed ({done.returncode}): {done.stderr}")
    return done.stdout


def events_of(path):
    with open(path, "rb") as f:
        data = f.read()
    check(b"\r\n" in data and b"\n" not in data.replace(b"\r\n", b""), f"{path}: lines end in CRLF")
    calendar = icalendar.Calendar.from_ical(data)
    check(str(calendar.get("VERSION")) == "2.0", f"{path}: VERSION 2.0")
    check(bool(calendar.get("PRODID")), f"{path}: PRODID")
    return [c for c in calendar.walk("VEVENT")]


def main():
    cli, fixtures = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as home:
        store = os.path.join(home, "store")
        # Events of the past: imported as they are, and no reminder is due.
        source = os.path.join(home, "past.ics")
        with open(os.path.join(fixtures, "crlf_bom.ics"), "rb") as f:
            text = f.read().replace(b"2027", b"2021")
        with open(source, "wb") as f:
            f.write(text)
        run(cli, "ics-import", source, "--dir", store)

        meetings = os.path.join(home, "meetings.ics")
        run(cli, "ics-export", "--dir", store, "--out", meetings)
        events = events_of(meetings)
        check(len(events) == 1, f"one meeting exported, got {len(events)}")
        e = events[0]
        uid = str(e["UID"])
        check(uid.endswith("@plumwick") and uid[: -len("@plumwick")].isdigit(), f"UID from the meeting's id: {uid}")
        check(str(e["SUMMARY"]) == "Budget review \u2013 Q1", f"SUMMARY: {e.get('SUMMARY')!r}")
        check(str(e["LOCATION"]) == "Caf\u00e9 Lumi\u00e8re, 2nd floor", f"LOCATION: {e.get('LOCATION')!r}")
        check(str(e["DESCRIPTION"]) == "Bring the figures.\nAnd the slides.", f"DESCRIPTION: {e.get('DESCRIPTION')!r}")
        check(e.decoded("DTSTART") == datetime.datetime(2021, 3, 4, 14, 0, tzinfo=UTC), f"DTSTART {e.decoded('DTSTART')}")
        check(e.decoded("DTEND") == datetime.datetime(2021, 3, 4, 15, 0, tzinfo=UTC), f"DTEND {e.decoded('DTEND')}")
        check(e.decoded("DTSTAMP").tzinfo is not None, "DTSTAMP in UTC")
        alarms = [a for a in e.walk("VALARM")]
        check(len(alarms) == 1, "one alarm")
        if alarms:
            check(str(alarms[0]["ACTION"]) == "DISPLAY", "alarm ACTION DISPLAY")
            check(alarms[0].decoded("TRIGGER") == -datetime.timedelta(minutes=15), "alarm 15 minutes before")

        # What was exported comes back to the same meeting: nothing to import.
        again = subprocess.run([cli, "ics-import", meetings, "--dir", store], capture_output=True, text=True,
                               timeout=60)
        check(again.returncode == 1 and "1 meeting already up to date" in again.stderr,
              f"the export imported again changes nothing: {again.returncode} {again.stderr!r}")

        # A span that leaves the meeting out.
        empty = os.path.join(home, "empty.ics")
        run(cli, "ics-export", "--dir", store, "--out", empty, "--from", "2021-03-05")
        check(events_of(empty) == [], "--from leaves out earlier meetings")

        # Time entries of the demo data.
        demo = os.path.join(home, "demo")
        run(cli, "generate-demo", demo, "--days", "3", "--seed", "7", "--today", "2027-03-03")
        entries = os.path.join(home, "entries.ics")
        run(cli, "ics-export", "--entries", "--dir", demo, "--out", entries)
        events = events_of(entries)
        check(len(events) > 0, "time entries exported")
        # The last day alone (London is on UTC in March).
        last_day = os.path.join(home, "last_day.ics")
        run(cli, "ics-export", "--entries", "--dir", demo, "--out", last_day, "--from", "2027-03-03")
        last = events_of(last_day)
        check(0 < len(last) < len(events), f"--from keeps the last day's entries: {len(last)} of {len(events)}")
        check(all(e.decoded("DTSTART") >= datetime.datetime(2027, 3, 3, tzinfo=UTC) for e in last),
              "--from leaves out earlier entries")
        uids = set()
        for e in events:
            uids.add(str(e["UID"]))
            check(str(e["UID"]).startswith("entry-") and str(e["UID"]).endswith("@plumwick"), f"entry UID {e['UID']}")
            check(str(e["SUMMARY"]).strip() != "", "entry SUMMARY")
            categories = e.get("CATEGORIES")
            check(categories is not None, "entry CATEGORIES")
            check(e.decoded("DTSTART") <= e.decoded("DTEND"), "entry starts before it ends")
            check(e.decoded("DTSTART").tzinfo is not None, "entry times in UTC")
        check(len(uids) == len(events), "entry UIDs are unique")

    if failures:
        for f in failures:
            print("FAIL:", f)
        print(f"0 passed, {len(failures)} failed")
        return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
