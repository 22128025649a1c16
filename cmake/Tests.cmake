# One test program per source folder: tests/engine/math/*.cpp builds test_engine_math.
# tests/support holds helpers linked into every test; tests/data holds fixtures.
find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB_RECURSE support_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
list(FILTER support_srcs EXCLUDE REGEX "/glDriverPin\\.cpp$")
# The start-up of every test program is linked into each whole, never left out as unreferenced.
set(test_host_src ${CMAKE_SOURCE_DIR}/tests/support/testHost.cpp)
list(REMOVE_ITEM support_srcs ${test_host_src})
add_library(testHost OBJECT ${test_host_src})
target_include_directories(testHost PRIVATE ${CMAKE_SOURCE_DIR})
roveze_ensure_source(testSupport support_srcs)
add_library(testSupport STATIC ${support_srcs})
target_link_libraries(testSupport PUBLIC Roveze_code common Velkar Vaz3I GTest::gtest GTest::gmock)
# Drawing tests keep PNG screenshots as artefacts (tests/support/pngArtefact.cpp). The road's driver moves and
# presses the pointer and types keys through the X server's test extension (tests/support/xInput.cpp).
find_package(X11 REQUIRED COMPONENTS Xtst)
target_link_libraries(testSupport PRIVATE ZLIB::ZLIB X11::X11 X11::Xtst)
roveze_precompile(testSupport FRAME TESTS)
target_compile_definitions(testSupport PUBLIC
  ROVEZE_TEST_DATA="${CMAKE_SOURCE_DIR}/tests/data"
  ROVEZE_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
# Keeps the GL driver loaded for the whole test process. Nothing refers to it, so every test program links its
# object itself rather than through the static library.
add_library(glDriverPin OBJECT ${CMAKE_SOURCE_DIR}/tests/support/glDriverPin.cpp)
# Mesa's software driver loads LLVM, whose thread-local variables then live in dynamic TLS blocks. The address
# sanitizer's record of those blocks can keep a stale one, and the leak check at exit crashes reading it
# ("Tracer caught signal 11"). Loaded with the program instead, LLVM's thread-locals are static TLS, which the
# check scans without that record. Every program the sanitizer build runs under a display links it so.
if(CMAKE_BUILD_TYPE STREQUAL "Test")
  find_file(ROVEZE_SOFTWARE_GL_DRIVER swrast_dri.so PATHS /usr/lib/x86_64-linux-gnu/dri /usr/lib64/dri /usr/lib/dri
    NO_DEFAULT_PATH)
  if(ROVEZE_SOFTWARE_GL_DRIVER)
    execute_process(COMMAND ldd ${ROVEZE_SOFTWARE_GL_DRIVER} OUTPUT_VARIABLE driver_needs ERROR_QUIET)
    string(REGEX MATCH "libLLVM[^ \t]* => ([^ \t]+)" found "${driver_needs}")
    if(found)
      set(llvm_at_start "LINKER:--push-state,--no-as-needed" ${CMAKE_MATCH_1} "LINKER:--pop-state")
      target_link_options(glDriverPin INTERFACE ${llvm_at_start})
      target_link_options(Roveze PRIVATE ${llvm_at_start})
    endif()
  endif()
endif()

file(GLOB_RECURSE test_srcs CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*.cpp)
list(FILTER test_srcs EXCLUDE REGEX "/tests/(support|data|alone)/")
set(test_dirs "")
set(test_programs "")
foreach(src IN LISTS test_srcs)
  get_filename_component(dir ${src} DIRECTORY)
  list(APPEND test_dirs ${dir})
endforeach()
list(REMOVE_DUPLICATES test_dirs)

# Every test runs with these; a ThreadSanitizer report fails the test at once. Message boxes are recorded and
# written to standard error instead of waiting for a click.
set(ROVEZE_TEST_ENV
  "ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1"
  "LSAN_OPTIONS=suppressions=${CMAKE_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0"
  "UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1"
  "TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=${CMAKE_SOURCE_DIR}/tests/tsan.supp"
  "ROVEZE_NONINTERACTIVE=1")

# The tests that start worker or tick threads beside the main thread, or take the GUI mutex from one: per test
# program a --gtest_filter of their suites. They carry the ctest label "concurrency", and they are all that the
# Tsan configuration builds and runs.
set(ROVEZE_CONCURRENCY_TESTS
  test_platform "kernelObjects.*:events.*:processes.*:copyData.*:sdlMessages.aWorkerEnablesTheWindowWhileTheMainThreadTakesInput"
  # A loop's pieces, ordered tasks and dependent tasks run on threads of their own.
  test_engine_system "thread.*:threadTimer.*:mutex.*:linkerConcurrency.*:parallelTasks.*:workPieces.*:dependentTasks.*"
  test_engine_mesh "editMeshConcurrency.*"
  # Ray queries from several threads; the first picks of a tree make its pick layout once.
  test_engine_spatial "rayQueries.concurrentQueriesAgree:rayQueries.theFirstPicksFromSeveralThreadsAgree"
  test_engine_renderer "renderGLFonts.glyphRenderersAreReleasedDirectlyOrThroughTheDiscardList"
  test_engine_gui "winMainTest.*:application.*:progressbar.*:videobox.*:guiControllerToolTip.*:drawingArea.*"
  # A ZIP archive's entries may be deflated on several threads.
  test_engine_io "ioAvi.*:aviWrite.*:aviWriter.*:zipWrite.aFailedWriteKeepsTheOldArchive:zipWrite.progressRunsFromOneToOneHundred:zipWrite.severalThreadsWriteTheSameBytes"
  # The crossing check of a face list shares its cells with a thread of its own; cut-and-close runs it while
  # the result is finished. The distance maps search their vertices on several threads; the local smoothing of
  # many vertices shares its regions out between threads; an aligner shell samples its grid's blocks on several,
  # makes its envelope and its surface in slabs at once and reduces its slabs at once; the closest points of
  # many points are searched on several; the fairing of a large hole patch shares its steps out between threads.
  test_engine_algo "meshDistanceThreads.*:SolidIntersection.*:lcgState.threadsDrawingAtOnceShareOneSequence:selfIntersection.*:DistanceObjectSearches.*:localSmoothing.regionsSharedOutBetweenThreadsMoveAsOneAfterAnother:alignerShell.theStartingLineRunsOnTheGumRoundTheCrowns:alignerShellReduced.bySlabsAtOnceKeepsToTheReductionOfTheWhole:holePatchFairing.*"
  # Of the generated scans' table, the real kinds (their crossings asked on the check's thread as in the rest).
  test_common_cadengine "cadCutAndClose.*:*generatedScansOfEveryKind.closeIntoSolids/real*"
  # Each boolean checks its second operand on a thread of its own.
  test_csg "VelkarBooleans.*:VelkarPeer.*"
  test_engine_meshnode "editMeshNodeThreads.*"
  # A long polyline's points snap onto a large mesh on several threads.
  test_engine_editing_modifiers "polylineSnapping.*"
  test_common_frame "winMainInterfaceGui.*:applicationInterfaceQuestion.*:guiFixture.progressWaitsGrowWhileAnotherThreadHoldsTheGuiMutex:console.textsQueuedByAWorkerAppearInOrderAtTheNextUpdate:console.screenshotWithLogoAndConsole"
  test_common_case "scanImport.*:applyALotOfFilter.*:gwLoadModels.*:gwDB*:workSheetImport.*"
  test_common_wizard "gwWizardContainer.*"
  # The export entries start the case's job thread; the scanner's start is reaped on a thread of its own; the
  # load job, the hand-over, the ortho cut-and-close, the ortho sculpt and the articulator's intersection test run on
  # workers; the occlusion inspection widens its searches on one.
  test_app_shell "applicationStateManager.*:gwOcclusionInspection*:occlusionColouring.*:gwOrthoCutClose.*:gwOrthoSculpt.*:gwWizardContainerArticulator.anIntersectionTestLowersOnlySlidersAbove210:win1Commands.eachExportEntryStartsItsJob:win1Handlers.theLocalOriginGuardAsksBeforeTheToolsThatNeedIt:gwLoadOrthoModelsScanner.*:gwLoadOrthoModelsJob.*:interprocessComunication.*:thirdPartyIntegration.aHandedOverPatientsCaseOpensWithItsModels"
  test_app_documents "orthoWorkSheetJobs*"
  # The set-up's exports run on its worker, their stage files on threads of their own; the gum editor prepares on
  # a thread of its own; the staging job runs on a worker while the main thread answers its question; the
  # teeth-position step builds its tree on its worker; the aligner job makes the stages' aligners on the
  # clear-aligner step's worker.
  test_app_setup "gIleWorker.*:gSetupWorker.*:gSetupStl.*:gSetupZip.*:stagingJobThreads.*:gSetupExport.*:gwToothToolboxPdfJob.*:gwToothToolboxXlsJob.*:gwWizardContainerClearAlignerViewer.theButtonRunsTheExportOnTheWorker:gVsTreeExport.*:teethPositionFixture.*:projectCommands.*:teethPositionAnimation.theFramesAreBuiltOnTheWorkerWhileTheViewsDraw:gwWizardContainerTeethPositionTree*:teethPositionStore.*:gwWizardContainerTeethPositionLayers.*:gwWizardContainerTeethPositionCollisions.*:gwWizardContainerTeethPositionEntry.*:gwTrimMainApplyConcurrency.*:gwTrimMainAligners.*:gwWizardContainerClearAlignerFrame.thePagesDrawTheStageModelsAndTheTreeChoosesTheStage:gwWizardContainerTeethPositionMenus.*:setupContextMenus*:gwTimeLine*"
  # The segmentation job runs on a worker while the main thread shows what it posts.
  # The acceptance step merges and the job runs on its worker, the local-origin step stores on its own.
  test_app_segmentation "segmentationJob.*:separation*"
  # The virtual-base outline step trims on its worker; the base and result steps run their jobs on theirs.
  # Both jobs work on the two arches side by side.
  test_app_bases "gwDefinePolyline*:gwWizardContainerVB.*:gwBasePositionMain.*:gwResult.*:baseMeshesSideBySide.*:trimArchesSideBySide.*"
  # Every tool runs its show and its jobs on the container's worker.
  test_common_tools "*"
  # Every open of a database checks the file on readers of their own, a few threads at once.
  test_plugins_patientdb "*"
)

# The sources of a test program that the Tsan configuration builds: those holding a suite its filter names, and
# those holding no tests (fixtures and helpers). A suite added to another file re-runs the configuration.
function(roveze_concurrency_sources out filter)
  set(kept "")
  set(suites "")
  string(REPLACE ":" ";" patterns "${filter}")
  foreach(pattern IN LISTS patterns)
    string(REGEX REPLACE "\\..*$" "" suite "${pattern}")
    string(REGEX REPLACE "^.*/" "" suite "${suite}")
    string(REPLACE "*" ".*" suite "${suite}")
    string(REPLACE "?" "." suite "${suite}")
    list(APPEND suites "${suite}")
  endforeach()
  list(JOIN suites "|" suites)
  foreach(src IN LISTS ARGN)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${src})
    file(STRINGS ${src} lines REGEX "(TEST|TEST_F|TEST_P|TYPED_TEST)\\(")
    set(holds_tests OFF)
    set(holds_suite OFF)
    foreach(line IN LISTS lines)
      if(line MATCHES "(^|[^A-Za-z0-9_])(TEST|TEST_F|TEST_P|TYPED_TEST)\\([ \t]*([A-Za-z0-9_]+)")
        set(holds_tests ON)
        if(CMAKE_MATCH_3 MATCHES "^(${suites})$")
          set(holds_suite ON)
          break()
        endif()
      endif()
    endforeach()
    if(holds_suite OR NOT holds_tests)
      list(APPEND kept ${src})
    endif()
  endforeach()
  set(${out} ${kept} PARENT_SCOPE)
endfunction()

# gtest_discover_tests flattens a list given among its PROPERTIES, so only the first variable of the environment
# would reach the tests: the environment and the label are set once the tests are discovered.
set(test_properties ${CMAKE_BINARY_DIR}/testProperties.cmake)
file(WRITE ${test_properties} "")
# A test's bound against a hang. ThreadSanitizer makes the threaded tests five to fifteen times slower: on a
# loaded machine the heaviest of them (two base welds side by side) passed 300 s.
set(test_timeout 300)
if(CMAKE_BUILD_TYPE STREQUAL "Tsan")
  set(test_timeout 900)
endif()
# The tests' own waits for the program's work give up a little before it (tests/support/hangPatience.h).
list(APPEND ROVEZE_TEST_ENV "ROVEZE_TEST_TIMEOUT=${test_timeout}")
foreach(dir IN LISTS test_dirs)
  file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR}/tests ${dir})
  string(REPLACE "/" "_" name "test_${rel}")
  list(FIND ROVEZE_CONCURRENCY_TESTS ${name} at)
  set(concurrency "")
  if(at GREATER_EQUAL 0)
    math(EXPR at "${at} + 1")
    list(GET ROVEZE_CONCURRENCY_TESTS ${at} concurrency)
  endif()
  set(only_concurrency "")
  if(CMAKE_BUILD_TYPE STREQUAL "Tsan")
    set(only_concurrency TEST_FILTER "${concurrency}")
  endif()
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  # The main roads (the road, its bad-input variant, the road on a pair as a scanner leaves it) take a whole
  # case through the program, a person's many clicks: they run in the Release configuration only (under the
  # sanitizers each would take most of an hour).
  if(NOT CMAKE_BUILD_TYPE STREQUAL "Release")
    list(FILTER srcs EXCLUDE REGEX "/tests/e2e/mainRoad[A-Za-z]*\\.cpp$")
  endif()
  if(only_concurrency AND concurrency)
    roveze_concurrency_sources(srcs "${concurrency}" ${srcs})
  endif()
  if(only_concurrency AND NOT concurrency)
    add_executable(${name} EXCLUDE_FROM_ALL ${srcs})
  else()
    add_executable(${name} ${srcs})
  endif()
  target_link_libraries(${name} PRIVATE testSupport testHost glDriverPin GTest::gtest_main)
  roveze_embed_resources(${name} ${CMAKE_SOURCE_DIR}/resources/embedded ${CMAKE_SOURCE_DIR}/tests/data/embedded)
  list(APPEND test_programs ${name})
  if(only_concurrency AND NOT concurrency)
    continue()
  endif()
  # Test names without the parameters' printed values: they hold spaces and addresses, which ctest's record
  # of the tests' times cannot keep.
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    ${only_concurrency}
    PROPERTIES TIMEOUT ${test_timeout})
  # The filter as a regular expression over the discovered names: '*' any text, '?' one character.
  string(REPLACE "." "[.]" pattern "${concurrency}")
  string(REPLACE "*" ".*" pattern "${pattern}")
  string(REPLACE "?" "." pattern "${pattern}")
  string(REPLACE ":" "|" pattern "${pattern}")
  file(APPEND ${test_properties}
    "foreach(test IN LISTS ${name}_TESTS)\n"
    "  set_tests_properties(\${test} PROPERTIES ENVIRONMENT \"${ROVEZE_TEST_ENV}\")\n")
  if(concurrency)
    file(APPEND ${test_properties}
      "  if(test MATCHES \"^(${pattern})$\")\n"
      "    set_tests_properties(\${test} PROPERTIES LABELS concurrency)\n"
      "  endif()\n")
  endif()
  file(APPEND ${test_properties} "endforeach()\n")
endforeach()
# The main roads start the built program and work it from outside: they carry the label e2e and the time a
# whole case takes.
if(TARGET test_e2e)
  add_dependencies(test_e2e Roveze)
  file(APPEND ${test_properties}
    "foreach(test IN LISTS test_e2e_TESTS)\n"
    "  set_tests_properties(\${test} PROPERTIES LABELS e2e TIMEOUT 2700)\n"
    "endforeach()\n")
endif()
# Read by ctest after the discovered tests (gtest_discover_tests adds its own files before this one).
set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${test_properties})

# Programs on one library alone (tests/alone/<library>): they link nothing above it, so a reference
# to a higher library fails their link. They start no threads: the Tsan configuration leaves them out.
set(alone_dirs "")
if(NOT CMAKE_BUILD_TYPE STREQUAL "Tsan")
  file(GLOB alone_dirs LIST_DIRECTORIES true ${CMAKE_SOURCE_DIR}/tests/alone/*)
endif()
foreach(dir IN LISTS alone_dirs)
  get_filename_component(library ${dir} NAME)
  file(GLOB srcs CONFIGURE_DEPENDS ${dir}/*.cpp)
  if(NOT srcs)
    continue()
  endif()
  add_executable(test_alone_${library} ${srcs})
  target_link_libraries(test_alone_${library} PRIVATE ${library} GTest::gtest GTest::gtest_main)
  gtest_discover_tests(test_alone_${library}
    DISCOVERY_MODE PRE_TEST
    NO_PRETTY_VALUES
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR}/bin
    PROPERTIES ENVIRONMENT "${ROVEZE_TEST_ENV}" TIMEOUT 300)
endforeach()

# The platform and engine-window tests feed native events in, so they see SDL as the platform layer does (and
# precompile their headers with its definitions).
foreach(native IN ITEMS test_platform test_engine_gui)
  if(TARGET ${native})
    target_link_libraries(${native} PRIVATE PkgConfig::SDL2)
    roveze_precompile(${native} ENGINE TESTS)
  endif()
endforeach()
roveze_precompile_tests(${test_programs})
# The URL reader's tests serve TLS themselves, with an authority they make.
if(TARGET test_engine_net)
  find_package(OpenSSL REQUIRED)
  target_link_libraries(test_engine_net PRIVATE OpenSSL::SSL OpenSSL::Crypto)
endif()
# The I/O tests compare the nesting pre-scan of XML texts with the parser itself.
if(TARGET test_engine_io)
  target_link_libraries(test_engine_io PRIVATE PkgConfig::TINYXML)
endif()
# The text tests draw with the faces of the program folder's fonts folder (roveze_program_fonts),
# through the plug-in.
if(TARGET fonts AND TARGET test_engine_renderer)
  add_dependencies(test_engine_renderer fonts)
endif()
# The patient database's tests give it schemas of their own and load the plug-in of the program folder.
if(TARGET test_plugins_patientdb)
  target_link_libraries(test_plugins_patientdb PRIVATE patientdb_code)
  add_dependencies(test_plugins_patientdb patientdb)
endif()
# The database loader is tried on the real plug-in and on two that break the contract: one without the
# export and one whose export makes no object. The load-models window draws text through the
# glyph-renderer plug-in.
if(TARGET test_common_case)
  add_dependencies(test_common_case patientdb fonts)
  foreach(broken noExport nullExport)
    add_library(${broken} MODULE ${CMAKE_SOURCE_DIR}/tests/data/plugins/brokenDatabase.cpp)
    set_target_properties(${broken} PROPERTIES PREFIX "")
    target_compile_definitions(${broken} PRIVATE $<$<STREQUAL:${broken},nullExport>:ROVEZE_EXPORT_NULL>)
    add_dependencies(test_common_case ${broken})
  endforeach()
endif()

# The main window's tests read the language files of the program folder, and the scanner program's start
# is tried on a stand-in program built beside the test programs.
if(TARGET test_app_shell)
  add_executable(scannerStandIn ${CMAKE_SOURCE_DIR}/tests/data/programs/scannerStandIn.cpp)
  add_dependencies(test_app_shell languages fonts scannerStandIn)
endif()

# The virtual-base tool's tests open the main window, which reads the language files of the program folder,
# draws text through the glyph-renderer plug-in and opens the patient database plug-in.
if(TARGET test_app_bases)
  add_dependencies(test_app_bases languages fonts patientdb)
endif()
# So do the separation tests of the segmentation.
if(TARGET test_app_segmentation)
  add_dependencies(test_app_segmentation languages fonts patientdb)
endif()

# The case's tests number new cases through the patient database plug-in of the program folder.
if(TARGET test_app_documents)
  add_dependencies(test_app_documents patientdb)
endif()

# The application frame's tests read the language files of the program folder and draw text through
# the glyph-renderer plug-in.
if(TARGET test_common_frame)
  add_dependencies(test_common_frame languages fonts)
endif()

# Every folder includes only the floors below it, as README.md's layering lists them.
if(NOT CMAKE_BUILD_TYPE STREQUAL "Tsan")
  add_test(NAME includeLayering COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-includes ${CMAKE_SOURCE_DIR})
  # The compiler cache serves no precompiled header of an older tree.
  add_test(NAME compilerCachePrecompiledHeaders
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-compiler-cache ${CMAKE_SOURCE_DIR})
  set_tests_properties(compilerCachePrecompiledHeaders PROPERTIES SKIP_RETURN_CODE 77)
  # A fresh build folder starts the longest tests first.
  add_test(NAME testCostsSeedAFreshBuild COMMAND ${CMAKE_SOURCE_DIR}/scripts/check-test-costs ${CMAKE_SOURCE_DIR})
endif()

# The program's start-up test runs the program of the build's bin folder; the practice-system import
# loads the patient database plug-in; the main window draws text through the glyph-renderer plug-in.
if(TARGET test_app_shell)
  add_dependencies(test_app_shell Roveze patientdb fonts)
endif()

# The axis gizmo's labels draw text through the glyph-renderer plug-in.
if(TARGET test_common_wizard)
  add_dependencies(test_common_wizard fonts)
endif()

# The gum editor's plug-in is tried on its own code against a dense solve of the same Laplacian.
if(TARGET test_plugins_ile)
  target_link_libraries(test_plugins_ile PRIVATE ile_code Eigen3::Eigen)
endif()
# The gum editor loads the surface-editing plug-in of the program folder; its loader is also tried on the
# database loader's two broken stand-ins. The set-up steps' messages come from the program folder's
# language files.
if(TARGET test_app_setup)
  add_dependencies(test_app_setup ile noExport nullExport languages fonts)
endif()
# The boolean tests compare with CGAL run directly, whose exact kernel needs GMP and MPFR.
foreach(name test_csg test_kits_carve)
  if(TARGET ${name})
    target_link_libraries(${name} PRIVATE ${MPFR_LIBRARY} ${GMP_LIBRARY})
  endif()
endforeach()
