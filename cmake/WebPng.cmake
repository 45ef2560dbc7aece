cmake_minimum_required(VERSION 3.25)
# cmake -DIN=a.png -DOUT=b.png -DPNGQUANT=pngquant -P WebPng.cmake: the browser's copy of a
# sprite, cut to a 256-colour palette when that keeps it near the original (flat art almost
# always does, at a third of the bytes); a sprite that would lose too much stays as it is.
execute_process(COMMAND "${PNGQUANT}" --quality=80-100 --speed 1 --strip --skip-if-larger --force
                        --output "${OUT}.part" -- "${IN}" RESULT_VARIABLE rc)
if(rc EQUAL 0)
  file(RENAME "${OUT}.part" "${OUT}")
else()
  # 98: not smaller; 99: below the quality floor. Anything else is a real failure.
  if(NOT rc EQUAL 98 AND NOT rc EQUAL 99)
    message(FATAL_ERROR "pngquant failed (${rc}) on ${IN}")
  endif()
  file(REMOVE "${OUT}.part")
  file(COPY_FILE "${IN}" "${OUT}")
endif()
