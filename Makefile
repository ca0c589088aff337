# Two commands for a fresh Debian machine: `make run` starts the workbench, `make test` runs every test.
BUILD_DIR ?= build
JOBS ?= $(shell nproc)
HOME_DRIVE ?= $(HOME)
KELMORAN ?= $(HOME_DRIVE)/KELMORAN

CLANG_BUILD_DIR ?= build-clang

.PHONY: run test build programs deps resources install-facmap compile-clang clean

deps:
	@bash scripts/install-deps.sh

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

# What `make run` needs: the workbench, the headless driver that builds the resource folder, facmap. Two
# makes over one build folder (two `make resources` for two users) take turns: ninja runs one at a time.
programs: deps $(BUILD_DIR)/build.ninja
	flock $(BUILD_DIR)/.build-lock cmake --build $(BUILD_DIR) -j $(JOBS) --target virdalon virdalon-script facmap

test: build
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

resources: programs
	bash scripts/build-resources.sh "$(BUILD_DIR)" "$(KELMORAN)/kelmo_res"

install-facmap: programs
	@if [ -x $(BUILD_DIR)/facmap/facmap ] && ! cmp -s $(BUILD_DIR)/facmap/facmap "$(KELMORAN)/facmap/facmap.exe"; then \
	  mkdir -p "$(KELMORAN)/facmap" && cp $(BUILD_DIR)/facmap/facmap "$(KELMORAN)/facmap/facmap.exe.new" && \
	  mv "$(KELMORAN)/facmap/facmap.exe.new" "$(KELMORAN)/facmap/facmap.exe"; fi

run: programs install-facmap
	@if [ ! -d "$(KELMORAN)/kelmo_res" ]; then $(MAKE) --no-print-directory resources; fi
	@if [ -z "$$GLIBC_TUNABLES" ]; then export GLIBC_TUNABLES=glibc.malloc.hugetlb=1 VIRDALON_HUGE_PAGES=1; fi; \
	  exec $(BUILD_DIR)/app/virdalon/virdalon

# Compiles the programs (every library of src/, gui/, app/ and facmap) with clang as well, in a build folder
# of its own, without optimising: the tests run in the gcc build, this only keeps "builds with gcc and with
# clang" true (a compiler error fails it). The test sources are left out: Debian's clang 14 crashes (a
# segmentation fault of the compiler itself) on several of them, on `_w` literals inside a table's rows.
compile-clang: deps
	CXX=clang++ cmake -S . -B $(CLANG_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE= -DBUILD_TESTING=OFF
	cmake --build $(CLANG_BUILD_DIR) -j $(JOBS) --target virdalon virdalon-script facmap

clean:
	rm -rf $(BUILD_DIR) $(CLANG_BUILD_DIR)
