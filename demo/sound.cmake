# The demo's sounds: short effects, voices and two music pieces with a second part, made at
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
# sc700: the battle alert's repeating warning; sc701: the exclamation mark over a unit.
demo_sound(sound/sc700.ogg -r 22050 -c 1 ${DEMO_STAGE}/sound/sc700.ogg
  synth 1.6 square 660 tremolo 4 90 fade t 0.05 1.6 0.4 vol 0.3)
demo_sound(sound/sc701.wav -r 22050 -c 1 -b 16 ${DEMO_STAGE}/sound/sc701.wav
  synth 0.12 sine 1200-2000 fade t 0.005 0.12 0.04 vol 0.5)

# Effect sounds: every name the effects play, each made by one of a few recipes (sox effects
# after "synth"): "name|recipe" rows of one table.
set(effect_sound_recipes
  "zap|0.25 square 2400-600 fade t 0.005 0.25 0.1 vol 0.3"
  "boom|0.6 brownnoise lowpass 400 fade t 0.01 0.6 0.45 vol 0.8"
  "whoosh|0.5 pinknoise bandpass 1200 600 fade t 0.15 0.5 0.3 vol 0.5"
  "chime|0.6 pluck E5 fade t 0.005 0.6 0.4 vol 0.5"
  "hit|0.15 whitenoise lowpass 2000 fade t 0.002 0.15 0.12 vol 0.6")
set(effect_sounds
  "zap|ef048 ef077 ef077b ef077c ef077d ef082 ef146b ef153 ef925b ef925c ef929 ef929b ef931 ef930 ef930b sb020"
  "boom|ef060 ef061 ef063 ef064 ef073 ef147 ef148 ef703 ef704 ef803 ef933 ef940 ef940b ef005 ef300 sb024"
  "whoosh|sc183 ef044 ef072 ef075 ef075b ef078 ef078b ef078c ef079 ef121 ef810 ef026 ef093 ef212 ef213 ef382 sb021"
  "chime|sb050 sc299 se087 ef051 ef071 ef095 ef098 ef104 ef105 ef108 ef109 ef109b ef112 ef117c ef228 ef376 ef70z ef70z2 ef720 ef802 ef805 ef806 ef807z ef906 ef907 ef096b ef103 ef107 ef117b ef600 ef908 ef909 se910 se911 se023 se027 se070"
  "hit|ef014 ef037 sb000 sb001 sb002 sb005 sb006 sb022 sb023 se089 sc015")
foreach(row IN LISTS effect_sounds)
  string(FIND "${row}" "|" bar)
  string(SUBSTRING "${row}" 0 ${bar} recipe_name)
  math(EXPR after "${bar} + 1")
  string(SUBSTRING "${row}" ${after} -1 names)
  foreach(recipe_row IN LISTS effect_sound_recipes)
    if(recipe_row MATCHES "^${recipe_name}\\|(.*)$")
      separate_arguments(recipe UNIX_COMMAND "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  separate_arguments(names UNIX_COMMAND "${names}")
  foreach(name IN LISTS names)
    demo_sound(sound/${name}.ogg -r 22050 -c 1 ${DEMO_STAGE}/sound/${name}.ogg synth ${recipe})
  endforeach()
endforeach()

# Voices (file kind "voice\%s", neutral folder): name|espeak-ng voice|line. The first letters of
# a name tell the speaker: Rb the heroine, Nk the settings' voice sample, Me and La other men and women, Ms someone unlisted.
set(voice_lines
  "Nm20040|en|Welcome back."
  "Nk20040|en+f3|This is how loud the voices are."
  "Me0001|en+m3|Let us go down to the Lantern Caves."
  "Me0002|en+m3|Stay close. The floor is uneven here."
  "Me0002b|en+m3|Watch your step."
  "Rb0001|en+f3|So this is the entrance to the Lantern Caves."
  "Rb0002|en+f3|We came back empty-handed last time. Let's do better."
  "La0001|en+f2|Did you hear that, down in the dark?"
  "Ms0001|en+m1|Keep your lamp lit. The dark down there eats the light."
  "Ms0002|en+m1|Ha! Too slow.")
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

# Music piece 2, the caves: a low opening phrase once, then a slow minor figure in the low register
# that loops while the party is on a floor.
demo_sound(music/bgm02a.wav -r 22050 -c 2 -b 16 ${DEMO_STAGE}/music/bgm02a.wav
  synth 0.6 pluck D3 : synth 0.6 pluck A2 : synth 0.6 pluck F3 : synth 1.2 pluck D3 vol 0.8)
demo_sound(music/bgm02b.wav -r 22050 -c 2 -b 16 ${DEMO_STAGE}/music/bgm02b.wav
  synth 0.6 pluck D3 : synth 0.6 pluck F3 : synth 0.6 pluck A3 : synth 0.6 pluck F3
  : synth 0.6 pluck C3 : synth 0.6 pluck E3 : synth 0.6 pluck G3 : synth 0.6 pluck E3 vol 0.8)
