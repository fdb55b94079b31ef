# Hostile and damaged modules through every command that reaches their fault: each must end with
# exit status 2 (never a signal) and one line naming the module, gauge, callback and service as
# far as they are known, print nothing of its partial output, finish within a few seconds and
# leave nothing behind in its temporary folder.
#   -DPANELRUN=path -DFIXTURES=dir (the Hostile*.gau modules) -DMODULE=a real module file
#   -DWORK=scratch folder [-DEMULATOR="program;args"] (what runs panelrun in a cross build)
set(failures "")
set(tmp ${WORK}/tmp)

# check(NAME RC STDERR-REGEX ARGS...)
function(check name rc regex)
  file(REMOVE_RECURSE ${tmp})
  file(MAKE_DIRECTORY ${tmp})
  string(TIMESTAMP started "%s")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TMPDIR=${tmp} ${EMULATOR} ${PANELRUN} ${ARGN}
    RESULT_VARIABLE got OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 30)
  string(TIMESTAMP ended "%s")
  math(EXPR took "${ended} - ${started}")
  set(problems "")
  if(NOT got STREQUAL "${rc}")
    string(APPEND problems "  exit status [${got}], expected ${rc}\n")
  endif()
  if(NOT err MATCHES "${regex}")
    string(APPEND problems "  standard error does not match [${regex}]\n")
  endif()
  if(NOT out STREQUAL "")
    string(APPEND problems "  printed [${out}]\n")
  endif()
  if(took GREATER 6)
    string(APPEND problems "  took ${took} s\n")
  endif()
  file(GLOB_RECURSE left ${tmp}/*)
  if(left)
    string(APPEND problems "  left behind: ${left}\n")
  endif()
  if(problems)
    set(failures "${failures}${name}: ${ARGN}\n${problems}  standard error: ${err}\n" PARENT_SCOPE)
  endif()
endfunction()

# A script that loads MODULE, places its gauge and does what follows; a panel with its gauge.
function(write_script name module)
  list(JOIN ARGN "\n" rest)
  file(WRITE ${WORK}/${name}.panel "load \"${FIXTURES}/${module}.gau\"\nplace Faulty\n${rest}\n")
endfunction()
function(write_panel module)
  file(WRITE ${WORK}/${module}.ini
    "[Main]\nident = 0\nsize = 100, 100\nopen = yes\ngauge00 = ${module}!Faulty, 0, 0, 40\n")
endfunction()

set(F ${FIXTURES})
# The modules draw no bitmap; lint reads their (empty) manifests from here.
foreach(module GaugeList GaugeName ChildList Init)
  file(WRITE ${WORK}/resources/Hostile${module}/bitmaps.tsv "# Hostile${module}: no bitmaps\n")
endforeach()
set(R --resources ${WORK}/resources)
set(crashed "crashed \\(SIGSEGV\\)")

# The gauge list, a name and a child list in unmapped memory; init through a null pointer.
check(list_gauge_list 2 "list: [^\n]*HostileGaugeList.gau: the module ${crashed} while reading the gauge list\n$"
  list ${F}/HostileGaugeList.gau)
check(list_gauge_name 2 "list: [^\n]*HostileGaugeName.gau: the module ${crashed} while reading the gauge list\n$"
  list ${F}/HostileGaugeName.gau)
check(list_init 2 "list: [^\n]*HostileInit.gau: the module ${crashed} while running its module_init\n$"
  list ${F}/HostileInit.gau)
check(lint_gauge_list 2 "lint: [^\n]*HostileGaugeList.gau: the module ${crashed} while reading the gauge list\n$"
  lint ${R} ${F}/HostileGaugeList.gau)
check(lint_gauge_name 2 "lint: [^\n]*HostileGaugeName.gau: the module ${crashed} while reading the gauge list\n$"
  lint ${R} ${F}/HostileGaugeName.gau)
check(lint_child_list 2 "lint: [^\n]*HostileChildList.gau: the module ${crashed} while reading gauge \"Faulty\"'s element tree\n$"
  lint ${R} ${F}/HostileChildList.gau)
check(lint_init 2 "lint: [^\n]*HostileInit.gau: the module ${crashed} while running its module_init\n$"
  lint ${R} ${F}/HostileInit.gau)
check(images_child_list 2 "images: [^\n]*HostileChildList.gau: the module ${crashed} while reading gauge \"Faulty\"'s element tree\n$"
  images ${F}/HostileChildList.gau)

# The same in panelrun's own process, and the callbacks that crash, recurse or hang.
write_script(place HostileGaugeList)
check(script_gauge_list 2 "^panelrun: module HostileGaugeList ${crashed} while the host was reading the gauge list\n$"
  script ${WORK}/place.panel)
write_script(place_child_list HostileChildList)
check(script_child_list 2 "^panelrun: module HostileChildList ${crashed} while the host was reading gauge \"Faulty\"'s element and mouse trees\n$"
  script ${WORK}/place_child_list.panel)
write_script(load_init HostileInit)
check(script_init 2 "^panelrun: module HostileInit ${crashed} in its module_init\n$"
  script ${WORK}/load_init.panel)
foreach(module Update Recursion)
  write_script(update_${module} Hostile${module} "update 1")
  check(script_${module} 2 "^panelrun: module Hostile${module} ${crashed} in gauge \"Faulty\" \\(alias Faulty\\), its update_routine\n$"
    script ${WORK}/update_${module}.panel)
endforeach()
write_script(update_service HostileService "update 1")
check(script_service 2 "^panelrun: module HostileService ${crashed} in gauge \"Faulty\" \\(alias Faulty\\), its update_routine, inside the host service lookup_var\n$"
  script ${WORK}/update_service.panel)
write_script(click HostileMouse "click Faulty 5 5")
check(script_mouse 2 "^panelrun: module HostileMouse ${crashed} in gauge \"Faulty\" \\(alias Faulty\\), its mouse callback\n$"
  script ${WORK}/click.panel)
write_script(update_hang HostileHang "update 1")
check(script_hang 2 "^panelrun: module HostileHang did not return within 1 s in gauge \"Faulty\" \\(alias Faulty\\), its update_routine\n$"
  script --timeout 1 ${WORK}/update_hang.panel)
check(script_hang_decimal 2 "^panelrun: module HostileHang did not return within 0.5 s in gauge \"Faulty\""
  script --timeout 0.5 ${WORK}/update_hang.panel)
foreach(module Update Hang)
  write_panel(Hostile${module})
endforeach()
check(render_update 2 "^panelrun: module HostileUpdate ${crashed} in gauge \"Faulty\" \\(alias Faulty\\), its update_routine\n$"
  render --panel ${WORK}/HostileUpdate.ini --modules ${F} -o ${WORK}/out.png)
check(render_hang 2 "^panelrun: module HostileHang did not return within 1 s in gauge \"Faulty\" \\(alias Faulty\\), its update_routine\n$"
  render --timeout 1 --panel ${WORK}/HostileHang.ini --modules ${F} -o ${WORK}/out.png)

# Damaged copies of a real module whose program headers make the system's loader crash or fail
# one of its internal checks: the trial load refuses them, in the child commands as in script.
file(READ ${MODULE} header LIMIT 4096 HEX)
# The little-endian number of SIZE bytes at byte OFFSET of the file's start.
function(number_at offset size out)
  set(value 0)
  math(EXPR last "${size} - 1")
  foreach(i RANGE ${last} 0 -1)
    math(EXPR at "(${offset} + ${i}) * 2")
    string(SUBSTRING "${header}" ${at} 2 byte)
    math(EXPR value "${value} * 256 + 0x${byte}")
  endforeach()
  set(${out} ${value} PARENT_SCOPE)
endfunction()
# The ELF header's class (byte 4: 1 for 32-bit, 2 for 64-bit) sets where its fields are: e_phoff
# and e_phnum; each program header's size, and where its p_flags and p_vaddr are (p_type first).
number_at(4 1 class)
if(class EQUAL 1)
  set(address_bytes 4)
  number_at(28 4 phoff)
  number_at(44 2 phnum)
  set(phentsize 32)
  set(flags_at 24)
  set(vaddr_at 8)
else()
  set(address_bytes 8)
  number_at(32 8 phoff)
  number_at(56 2 phnum)
  set(phentsize 56)
  set(flags_at 4)
  set(vaddr_at 16)
endif()
set(loads "")
math(EXPR last "${phnum} - 1")
foreach(i RANGE ${last})
  math(EXPR at "${phoff} + ${phentsize} * ${i}")
  number_at(${at} 4 type)
  if(type EQUAL 1)
    list(APPEND loads ${at})
  elseif(type EQUAL 2)
    set(dynamic ${at})
  endif()
endforeach()
list(GET loads 1 second_load)
list(GET loads -1 last_load)
# damage(NAME OFFSET HEX-BYTES): a copy of the module with HEX-BYTES written at OFFSET.
function(damage name offset bytes)
  file(COPY_FILE ${MODULE} ${WORK}/${name}.gau)
  # printf's octal escapes: the ones every sh has.
  set(escaped "")
  string(LENGTH "${bytes}" length)
  math(EXPR last "${length} - 2")
  foreach(at RANGE 0 ${last} 2)
    string(SUBSTRING "${bytes}" ${at} 2 byte)
    math(EXPR byte "0x${byte}")
    math(EXPR high "${byte} / 64")
    math(EXPR middle "${byte} / 8 % 8")
    math(EXPR low "${byte} % 8")
    string(APPEND escaped "\\${high}${middle}${low}")
  endforeach()
  execute_process(COMMAND sh -c
    "printf '${escaped}' | dd of='${WORK}/${name}.gau' bs=1 seek=${offset} conv=notrunc status=none")
endfunction()
# The dynamic section far past the module (4 GiB on, or at 0xffff0000 in a 32-bit one): SIGSEGV.
math(EXPR dynamic_vaddr "${dynamic} + ${vaddr_at}")
# The writable segment neither readable nor writable.
math(EXPR last_load_flags "${last_load} + ${flags_at}")
# The code over the first segment: an assertion.
math(EXPR second_load_vaddr "${second_load} + ${vaddr_at}")
set(refused "cannot be loaded: the system's loader (crashed \\(SIG[A-Z]+\\)|stopped with exit status 127)")
if(address_bytes EQUAL 4)
  set(far "0000ffff")
  set(zero "00000000")
else()
  set(far "ffffffff00000000")
  set(zero "0000000000000000")
endif()
foreach(row "dynamic_vaddr:${far}" "last_load_flags:00000000" "second_load_vaddr:${zero}")
  string(REPLACE ":" ";" row "${row}")
  list(GET row 0 name)
  list(GET row 1 bytes)
  damage(${name} ${${name}} ${bytes})
  check(list_${name} 2 "panelrun: module [^\n]*${name}.gau ${refused}" list ${WORK}/${name}.gau)
  check(lint_${name} 2 "panelrun: module [^\n]*${name}.gau ${refused}" lint ${R} ${WORK}/${name}.gau)
  file(WRITE ${WORK}/${name}.panel "load \"${WORK}/${name}.gau\"\n")
  check(script_${name} 2 "${name}.panel:1: module [^\n]*${name}.gau ${refused}"
    script ${WORK}/${name}.panel)
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
