# The demo's sounds: short effects, voices and a music piece with a second part, made at
# build time with sox (and espeak-ng for the voices where it is installed).
find_program(SOX_PROGRAM sox)
find_program(ESPEAK_PROGRAM espeak-ng)
if(NOT SOX_PROGRAM)
  message(WARNING "sox not found: the demo has no sounds (scripts/install-deps.sh brings it)")
  return()
endif()

# demo_sound(REL_PATH sox-arguments...): a sound made from nothing by sox's synthesiser.
function(demo_sound rel)
  demo_generate(${rel} COMMAND ${SOX_PROGRAM} -n ${ARGN})
endfunction()

# Effects (file kind "sound\%s": .ogg first, else .wav). se001 is a plain 1 kHz beep.
demo_sound(sound/se001.wav -r 22050 -c 1 -b 16 ${DEMO_STAGE}/sound/se001.wav
  synth 0.15 sine 1000 fade t 0.005 0.15 0.02 vol 0.6)
demo_sound(sound/se002.ogg -r 22050 -c 1 ${DEMO_STAGE}/sound/se002.ogg
  synth 0.12 sine 600-1400 fade t 0.005 0.12 0.03 vol 0.6)
demo_sound(sound/se003.wav -r 22050 -c 1 -b 16 ${DEMO_STAGE}/sound/se003.wav
  synth 0.2 square 180 fade t 0.005 0.2 0.05 vol 0.25)
# se004: the short tick of a cursor moving onto another choice (bar buttons, backlog entries).
demo_sound(sound/se004.wav -r 22050 -c 1 -b 16 ${DEMO_STAGE}/sound/se004.wav
  synth 0.04 sine 1800 fade t 0.002 0.04 0.02 vol 0.4)
demo_sound(sound/se005.wav -r 22050 -c 1 -b 16 ${DEMO_STAGE}/sound/se005.wav
  synth 0.08 pluck 880 : synth 0.12 pluck 1320)
demo_sound(sound/se076.ogg -r 22050 -c 1 ${DEMO_STAGE}/sound/se076.ogg synth 0.4 pluck 440)

# Voices (file kind "voice\%s", neutral folder): name|espeak-ng voice|line. The first letters of
# a name tell the speaker: Rb the heroine, Nk the settings' voice sample, Me and La other men and women, Ms someone unlisted.
set(voice_lines
  "Nm20040|en|Welcome back."
  "Nk20040|en+f3|This is how loud the voices are."
  "Me0001|en+m3|Let us go down to the Lantern Caves."
  "Rb0001|en+f3|So this is the entrance to the Lantern Caves."
  "Rb0002|en+f3|We came back with a few coins last time. Let's do better."
  "La0001|en+f2|Did you hear that, down in the dark?"
  "Ms0001|en+m1|Keep your lamp lit. The dark down there eats the light.")
foreach(entry IN LISTS voice_lines)
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 name)
  list(GET parts 1 speaker)
  list(GET parts 2 line)
  if(ESPEAK_PROGRAM)
    demo_generate(voice/${name}.ogg
      COMMAND sh -c "\"$0\" -v \"$4\" -s 150 --stdout \"$1\" | \"$2\" -t wav - \"$3\""
              ${ESPEAK_PROGRAM} "${line}" ${SOX_PROGRAM} ${DEMO_STAGE}/voice/${name}.ogg ${speaker})
  else()
    demo_sound(voice/${name}.ogg -r 22050 -c 1 ${DEMO_STAGE}/voice/${name}.ogg
      synth 0.8 sine 180-260 tremolo 6 60 vol 0.5)
  endif()
endforeach()

# Music piece 1 (file kind "music\bgm%02da", .wav): an introduction played once, then a second
# part "b" that loops.
demo_sound(music/bgm01a.wav -r 22050 -c 2 -b 16 ${DEMO_STAGE}/music/bgm01a.wav
  synth 0.3 pluck C4 : synth 0.3 pluck E4 : synth 0.3 pluck G4 : synth 0.6 pluck C5)
demo_sound(music/bgm01b.wav -r 22050 -c 2 -b 16 ${DEMO_STAGE}/music/bgm01b.wav
  synth 0.4 pluck A3 : synth 0.4 pluck C4 : synth 0.4 pluck E4 : synth 0.4 pluck C4
  : synth 0.4 pluck F3 : synth 0.4 pluck A3 : synth 0.4 pluck C4 : synth 0.4 pluck A3)
