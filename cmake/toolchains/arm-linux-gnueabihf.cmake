# 32-bit ARM (armhf, ARMv7-A with hardware floating point):
# cmake -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/arm-linux-gnueabihf.cmake
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(TAVREL_TRIPLET arm-linux-gnueabihf)
set(TAVREL_QEMU_NAME qemu-arm)
set(CMAKE_C_FLAGS_INIT "-march=armv7-a -mfpu=vfpv3-d16 -mfloat-abi=hard")
# g++ 12 gives a false -Wrestrict for std::string insert inlined with a 32-bit size_t (a g++ 12 bug);
# the 64-bit builds keep the warning.
set(CMAKE_CXX_FLAGS_INIT "-march=armv7-a -mfpu=vfpv3-d16 -mfloat-abi=hard -Wno-restrict")
include(${CMAKE_CURRENT_LIST_DIR}/DebianMultiarch.cmake)
