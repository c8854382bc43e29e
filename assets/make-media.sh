#!/usr/bin/env bash
# Makes the app's pictures and sounds from nothing but Debian tools, so that they are the
# project's own: pictures drawn by make-pictures.py (python3, python3-numpy), the caller's voice
# spoken by espeak-ng, and a ringtone with a clear beat synthesised by sox. Every sox step runs
# with -D (no dither), so the sounds come out byte-identical on every run; both end at 48 kHz.
# None of this is needed to build or test: the results are committed.
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 make-pictures.py pictures

# The caller's answer, spoken, then resampled to the output's rate.
espeak-ng -v en-us -s 150 -p 55 -w "$work/voice.wav" \
  "Hey! Sorry, I could not pick up earlier. Yes, I can see you now. Shall we meet at six?"
sox -D "$work/voice.wav" -r 48000 -c 1 -b 16 sounds/voice.wav

# The ringtone: 120 beats a minute, a low kick on every beat (it moves the lowest spectrum band,
# which the beat visuals follow) and a two-tone chime, ring-ring, on the first two beats of four.
fmt=(-r 48000 -c 1 -b 16)
sox -D -n "${fmt[@]}" "$work/kick.wav" synth 0.16 sine 110:40 fade q 0.002 0.16 0.14 pad 0 0.34
sox -D -n "${fmt[@]}" "$work/chime.wav" synth 0.40 sine 880 sine mix 1320 fade q 0.01 0.40 0.2 gain -8 pad 0 0.1
sox -D -n "${fmt[@]}" "$work/rest.wav" trim 0 0.5
sox -D "$work/kick.wav" "$work/kick.wav" "$work/kick.wav" "$work/kick.wav" \
       "$work/kick.wav" "$work/kick.wav" "$work/kick.wav" "$work/kick.wav" "$work/kicks.wav"
sox -D "$work/chime.wav" "$work/chime.wav" "$work/rest.wav" "$work/rest.wav" \
       "$work/chime.wav" "$work/chime.wav" "$work/rest.wav" "$work/rest.wav" "$work/chimes.wav"
sox -D -m "$work/kicks.wav" "$work/chimes.wav" "${fmt[@]}" sounds/ringtone.wav gain -n -1
